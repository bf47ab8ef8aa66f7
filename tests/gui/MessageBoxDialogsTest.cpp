// The real boxes: one that nothing waits for is up, modal, when notify()
// returns, and goes once the user answers it.
#include "platform/gui/MessageBoxDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// notify() returns without waiting for an answer, so the test can inspect the box while it is
// still up and then answer it itself.
TEST(MessageBoxDialogs, ABoxNothingWaitsForIsUpWhenNotifyReturnsAndGoesOnceAnswered)
{
    QWidget owner;
    owner.show();
    // The box is expected to be parented to this window, so the window is made the active one
    // before the box is asked for.
    QApplication::setActiveWindow(&owner);
    MessageBoxDialogs boxes;
    boxes.notify(QStringLiteral("Please stop sequence before exit"), Dialogs::Icon::Information, QString());
    // A null result means either no modal widget is up or the modal widget is not a QMessageBox;
    // either one fails the next assertion.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr) << "up, and modal, before anything waited for it";
    const QPointer<QMessageBox> alive(box);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->parentWidget(), &owner) << "it goes with the window it belongs to";
    EXPECT_EQ(box->text(), QStringLiteral("Please stop sequence before exit"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->icon(), QMessageBox::Information);
    EXPECT_EQ(box->windowTitle(), Dialogs::applicationTitle());
    ASSERT_EQ(box->buttons().size(), 1);
    ASSERT_NE(box->button(QMessageBox::Ok), nullptr);
    box->button(QMessageBox::Ok)->click();
    EXPECT_FALSE(box->isVisible());
    // Answering the box leaves it to a deferred delete, which runs only in an event loop the test
    // never enters, so those deletes are delivered by hand before the QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull()) << "deleted once answered";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
