#include "support/gui/FrontTestSupport.h"

#include "host/WindowHost.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

// A window with a running timer, standing in for a control window.
class TickingWindow : public QWidget
{
public:
    TickingWindow()
    {
        timer = new QTimer(this);
        timer->setObjectName(QStringLiteral("Timer1"));
        timer->setInterval(5);
        connect(timer, &QTimer::timeout, this, [this] { ++ticks; });
        timer->start();
    }
    QTimer *timer;
    int ticks = 0;
};

class WindowHostTest : public FrontTest
{
};

TEST_F(WindowHostTest, UnloadStopsTheTimersAtOnceAndDeletesTheWindow)
{
    App::instance().setWindowFactory(WindowKind::Form2, [] { return new TickingWindow; });
    QPointer<QWidget> w = WindowHost::get().open(WindowKind::Form2);
    ASSERT_TRUE(w);
    EXPECT_EQ(WindowHost::get().find(WindowKind::Form2), w.data());
    auto *t = static_cast<TickingWindow *>(w.data());
    ASSERT_TRUE(waitFor([&] { return t->ticks > 0; }));

    WindowHost::get().unload(w);
    EXPECT_FALSE(t->timer->isActive());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(WindowHost::get().find(WindowKind::Form2), nullptr);
    settle(30);
    EXPECT_TRUE(w.isNull()); // deleted once the event loop ran
}

TEST_F(WindowHostTest, AClosedWindowIsDeletedAndAShownAgainWindowIsANewInstance)
{
    int made = 0;
    App::instance().setWindowFactory(WindowKind::EthernetForm, [&] {
        ++made;
        return new TickingWindow;
    });
    QPointer<QWidget> first = WindowHost::get().open(WindowKind::EthernetForm);
    first->close();
    EXPECT_EQ(WindowHost::get().find(WindowKind::EthernetForm), nullptr);
    // Deletion waits for the outermost event loop, which a test does not run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QPointer<QWidget> second = WindowHost::get().open(WindowKind::EthernetForm);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(WindowHost::get().find(WindowKind::EthernetForm), second.data());
}

// A long run opens and closes windows many times (a sequence window from a
// control window, again and again): the host holds no more for it at the end
// than after the first openings.
TEST_F(WindowHostTest, WindowsOpenedAndClosedManyTimesLeaveABoundedRecord)
{
    App::instance().setWindowFactory(WindowKind::SequenceForm2, [] { return new TickingWindow; });
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    const int openings = 192;
    for (int i = 0; i < openings; ++i) {
        QTimer::singleShot(0, [] {
            if (QWidget *w = WindowHost::get().find(WindowKind::SequenceForm2))
                w->close();
        });
        WindowHost::get().open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore) << "every window closed is deleted";
}

TEST_F(WindowHostTest, ModalOpenReturnsOnceTheWindowIsClosed)
{
    App::instance().setWindowFactory(WindowKind::SequenceForm2, [] { return new TickingWindow; });
    bool sawModal = false;
    QTimer::singleShot(20, [&] {
        QWidget *w = WindowHost::get().find(WindowKind::SequenceForm2);
        sawModal = w && w->isModal();
        if (w)
            w->close();
    });
    QWidget *after = WindowHost::get().open(WindowKind::SequenceForm2, WindowHost::Show::Modal);
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(WindowHost::get().find(WindowKind::SequenceForm2), nullptr);
    EXPECT_EQ(after, nullptr); // closed: nothing left to read
}

// With the real message box and the real event loop: a handler that hides
// the start window and shows a box before the next window comes up (as the
// restart after a firmware update does) leaves, once the box is answered, a
// moment with no visible window, which must not end the program.
TEST_F(WindowHostTest, NoVisibleWindowForAMomentDoesNotEndTheProgram)
{
    QApplication::setQuitOnLastWindowClosed(true); // Qt's own default
    App::instance().start();
    ProgramExit::setHandler([] {});
    Dialogs::set(nullptr); // the real boxes that start() installed
    StartForm *f = App::instance().startForm();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->isVisible());

    bool boxSeen = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            boxSeen = true;
            box->button(QMessageBox::Ok)->click();
        }
    });
    answer.start();
    QTimer::singleShot(0, f, [f] {
        f->hide();
        // As a window system does once the window is hidden: no window is
        // active, so the box stands alone.
        QApplication::setActiveWindow(nullptr);
        Dialogs::get().message(QStringLiteral("The next window comes up after this box."));
        QTimer::singleShot(0, f, &QWidget::show);
    });
    QTimer::singleShot(800, [] { QCoreApplication::exit(42); });
    const int rc = QCoreApplication::exec();
    answer.stop();

    EXPECT_TRUE(boxSeen);
    EXPECT_EQ(rc, 42) << "the event loop ended by itself";
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(f->isVisible()); // the window came back
    Dialogs::set(&dialogs);
    Dialogs::setDefault(nullptr);
}

} // namespace
