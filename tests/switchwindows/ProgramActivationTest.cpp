#include "platform/gui/ProgramActivation.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

bool becomesActive(QWidget *w)
{
    w->show();
    w->activateWindow();
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 3000) {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return QApplication::activeWindow() == w;
}

TEST(ProgramActivation, CountsWindowsOfTheProgramButNotBoxesOrTheSameWindowAgain)
{
    QWidget a, b;
    int activations = 0;
    auto *watch = new ProgramActivation(&a);
    QObject::connect(watch, &ProgramActivation::activated, [&] { ++activations; });

    // A box shown before the window was ever active: the first activation counts all the same.
    auto *early = new QMessageBox(QMessageBox::NoIcon, QString(), QStringLiteral("first"));
    early->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(becomesActive(early));
    early->close();
    ASSERT_TRUE(becomesActive(&a));
    EXPECT_EQ(activations, 1);

    // Back from a message box.
    auto *box = new QMessageBox(QMessageBox::NoIcon, QString(), QStringLiteral("Address successfully changed"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_TRUE(becomesActive(box));
    box->close(); // gone before the window is active again
    ASSERT_TRUE(becomesActive(&a));
    EXPECT_EQ(activations, 1);

    // Back from another application: the same window is activated again.
    QEvent again(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&a, &again);
    EXPECT_EQ(activations, 1);

    // From another window of the program.
    ASSERT_TRUE(becomesActive(&b));
    ASSERT_TRUE(becomesActive(&a));
    EXPECT_EQ(activations, 2);
}

} // namespace
