#include "app/App.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "devicelink/USB_Control.h"
#include "mainwindow/Form2.h"
#include "platform/Dialogs.h"
#include "platform/EventPump.h"
#include "platform/ProgramExit.h"
#include "platform/gui/FileChooser.h"
#include "platform/gui/HeldInput.h"
#include "platform/gui/MessageBoxDialogs.h"
#include "platform/gui/SharedPalette.h"
#include "sequence/BrowseForm.h"
#include "sequence/SequenceForm1.h"
#include "sequence/SequenceForm2.h"
#include "startup/EthernetFindDevicesForm.h"
#include "startup/ListForm.h"
#include "startup/StartForm.h"
#include "switchwindows/TestForm_1to16.h"
#include "switchwindows/TestForm_1to2.h"
#include "switchwindows/TestForm_1to4.h"
#include "switchwindows/TestForm_1to8.h"
#include "maintenance/EthernetForm.h"
#include "maintenance/FWForm.h"
#include "maintenance/FirmwareInfoForm.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {
// The window host the windows see: the application's own calls.
class AppHost : public WindowHost
{
public:
    AppState &state() override { return App::state(); }
    USB_Control &USB_Main() override { return App::USB_Main(); }
    USB_Control &USB_FW() override { return App::USB_FW(); }
    ETR_Switch &ETR_Main() override { return App::ETR_Main(); }
    ETR_Switch2 &ETR_Poll() override { return App::ETR_Poll(); }
    Dialogs &dialogs() override { return Dialogs::get(); }
    FileChooser &fileChooser() override { return FileChooser::get(); }
    QWidget *open(WindowKind kind, Show how, const std::function<void(QWidget *)> &shown) override
    {
        return App::instance().showWindow(kind, how, shown);
    }
    void unload(QWidget *window) override { App::instance().unload(window); }
    QWidget *find(WindowKind kind) const override { return App::instance().find(kind); }
    void endProgram() override { App::endProgram(); }
};

// The boxes of the shared Ethernet links: the host's, whichever boxes the
// host shows at the time of each box.
class HostDialogs : public Dialogs
{
public:
    explicit HostDialogs(WindowHost &host) : host_(host) {}
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        return host_.dialogs().message(text, buttons, icon, title);
    }
    void notify(const QString &text, Icon icon, const QString &title) override
    {
        host_.dialogs().notify(text, icon, title);
    }
    void beep() override { host_.dialogs().beep(); }

private:
    WindowHost &host_;
};

// Ends a modal wait when its window is hidden (a hidden modal window gives
// the input back as well as a closed one).
class HideWatcher : public QObject
{
public:
    HideWatcher(QWidget *w, QEventLoop *loop) : QObject(w), loop_(loop) { w->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide)
            loop_->quit();
        return false;
    }

private:
    QEventLoop *loop_;
};
} // namespace

App &App::instance()
{
    static App app;
    return app;
}

AppState &App::state() { return instance().state_; }

App::App() : host_(std::make_unique<AppHost>()), linkDialogs_(std::make_unique<HostDialogs>(*host_))
{
    WindowHost::set(host_.get());
    registerWindows();
    HeldInput::install();
    SharedPalette::install();
}

App::~App() { WindowHost::set(nullptr); }

void App::registerWindows()
{
    factories_.clear();
    // Each window is given the host it reaches the program through.
    WindowHost *host = host_.get();
    factories_[WindowKind::StartForm] = [host] { return new StartForm(*host); };
    factories_[WindowKind::ListForm] = [host] { return new ListForm(*host); };
    factories_[WindowKind::EthernetFindDevicesForm] = [host] { return new EthernetFindDevicesForm(*host); };
    factories_[WindowKind::Form2] = [host] { return new Form2(*host); };
    factories_[WindowKind::TestForm_1to2] = [host] { return new TestForm_1to2(*host); };
    factories_[WindowKind::TestForm_1to4] = [host] { return new TestForm_1to4(*host); };
    factories_[WindowKind::TestForm_1to8] = [host] { return new TestForm_1to8(*host); };
    factories_[WindowKind::TestForm_1to16] = [host] { return new TestForm_1to16(*host); };
    factories_[WindowKind::SequenceForm1] = [host] { return new SequenceForm1(*host); };
    factories_[WindowKind::SequenceForm2] = [host] { return new SequenceForm2(*host); };
    factories_[WindowKind::BrowseForm] = [host] { return new BrowseForm(*host); };
    factories_[WindowKind::EthernetForm] = [host] { return new EthernetForm(*host); };
    factories_[WindowKind::FirmwareInfoForm] = [host] { return new FirmwareInfoForm(*host); };
    factories_[WindowKind::FWForm] = [] { return new FWForm; };
}

namespace {
template <class T, class... Handed>
T &onFirstUse(std::unique_ptr<T> &p, Handed &&...handed)
{
    if (!p)
        p = std::make_unique<T>(std::forward<Handed>(handed)...);
    return *p;
}

// The end an Ethernet link is handed: the host's, as the windows', which
// closes the transports before the process ends.
std::function<void()> endThrough(WindowHost &host)
{
    return [&host] { host.endProgram(); };
}
} // namespace

USB_Control &App::USB_Main() { return onFirstUse(instance().usbMain_); }
USB_Control &App::USB_FW() { return onFirstUse(instance().usbFw_); }
ETR_Switch &App::ETR_Main()
{
    App &app = instance();
    return onFirstUse(app.etrMain_, *app.linkDialogs_, endThrough(*app.host_));
}
ETR_Switch2 &App::ETR_Poll()
{
    App &app = instance();
    return onFirstUse(app.etrPoll_, *app.linkDialogs_, endThrough(*app.host_));
}

void App::start()
{
    static MessageBoxDialogs boxes;
    Dialogs::setDefault(&boxes);
    ProgramExit::setHandler([] { std::exit(0); });
    // A moment without a visible window (a box closed before the next window
    // shows, the restart after a firmware update) is not the end of the program.
    QApplication::setQuitOnLastWindowClosed(false);
    showWindow(WindowKind::StartForm);
}

void App::endProgram()
{
    instance().closeTransports();
    ProgramExit::end();
}

void App::closeTransports()
{
    if (usbMain_)
        usbMain_->Disconnect();
    if (usbFw_)
        usbFw_->Disconnect();
    // Closed without letting window events run: no timer may tick after the end.
    for (EthernetLink *e : {static_cast<EthernetLink *>(etrMain_.get()), static_cast<EthernetLink *>(etrPoll_.get())})
        if (e)
            e->closeNow();
}

QWidget *App::showWindow(WindowKind kind, WindowHost::Show how, const std::function<void(QWidget *)> &shown)
{
    auto it = factories_.find(kind);
    if (it == factories_.end() || !it->second)
        return nullptr;
    QWidget *w = it->second();
    if (!w)
        return nullptr;
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A window opens for work of its own: input held before it is not meant for after it.
    HeldInput::windowOfItsOwn(w);
    windows_.erase(std::remove_if(windows_.begin(), windows_.end(), [](const Loaded &l) { return !l.window; }),
                   windows_.end());
    windows_.push_back({kind, w, false, true});
    if (how == WindowHost::Show::Modeless) {
        w->show();
        if (shown)
            shown(w);
        return w;
    }
    QPointer<QWidget> guard(w);
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        // exec() would delete a dialog marked for deletion on close before the
        // caller could read it: the caller reads it and unloads it.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        windows_.back().deletesOnClose = false;
        if (shown)
            QTimer::singleShot(0, dialog, [dialog, shown] { shown(dialog); });
        dialog->exec();
        return guard.data();
    }
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    new HideWatcher(w, &loop);
    w->show();
    if (shown && guard)
        shown(w);
    if (guard && guard->isVisible())
        loop.exec();
    // A window closed meanwhile is on its way to deletion: nothing to hand back.
    if (!guard || !guard->testAttribute(Qt::WA_DeleteOnClose))
        return nullptr;
    return guard.data();
}

void App::unload(QWidget *window)
{
    if (!window)
        return;
    for (Loaded &l : windows_)
        if (l.window == window)
            l.unloading = true;
    // A hidden window never polls a unit behind the user's back.
    for (QTimer *t : window->findChildren<QTimer *>())
        t->stop();
    window->hide();
    // Deleted once no handler waits any more: a handler of its own may be
    // waiting on an exchange below this call.
    QPointer<QWidget> w(window);
    EventPump::whenWaitsEnd([w] {
        if (w)
            w->deleteLater();
    });
}

bool App::closed(const Loaded &l)
{
    // Qt takes the delete-on-close mark off a window when its close was
    // accepted and its deletion is pending.
    return l.deletesOnClose && !l.window->testAttribute(Qt::WA_DeleteOnClose);
}

QWidget *App::find(WindowKind kind) const
{
    for (const Loaded &l : windows_)
        if (l.kind == kind && l.window && !l.unloading && !closed(l))
            return l.window.data();
    return nullptr;
}

void App::setWindowFactory(WindowKind kind, WindowFactory factory) { factories_[kind] = std::move(factory); }

App::WindowFactory App::windowFactory(WindowKind kind) const
{
    const auto it = factories_.find(kind);
    return it == factories_.end() ? WindowFactory() : it->second;
}

StartForm *App::startForm() const { return qobject_cast<StartForm *>(find(WindowKind::StartForm)); }

void App::reset()
{
    for (Loaded &l : windows_)
        delete l.window.data();
    windows_.clear();
    state_ = AppState{};
    usbMain_.reset();
    usbFw_.reset();
    etrMain_.reset();
    etrPoll_.reset();
    registerWindows();
}
