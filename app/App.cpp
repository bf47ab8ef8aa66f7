#include "app/App.h"

#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "devicelink/USB_Control.h"
#include "platform/Dialogs.h"
#include "platform/ProgramExit.h"
#include "platform/gui/MessageBoxDialogs.h"
#include "startup/StartForm.h"

#include <QTimer>

#include <cstdlib>

App &App::instance()
{
    static App app;
    return app;
}

AppState &App::state() { return instance().state_; }

App::App()
{
    factories_[WindowKind::StartForm] = [] { return new StartForm; };
}

App::~App() = default;

namespace {
template <class T>
T &onFirstUse(std::unique_ptr<T> &p)
{
    if (!p)
        p = std::make_unique<T>();
    return *p;
}
} // namespace

USB_Control &App::USB_Main() { return onFirstUse(instance().usbMain_); }
USB_Control &App::USB_FW() { return onFirstUse(instance().usbFw_); }
ETR_Switch &App::ETR_Main() { return onFirstUse(instance().etrMain_); }
ETR_Switch2 &App::ETR_Poll() { return onFirstUse(instance().etrPoll_); }

void App::start()
{
    static MessageBoxDialogs boxes;
    Dialogs::setDefault(&boxes);
    ProgramExit::setHandler([] {
        App::instance().closeTransports();
        std::exit(0);
    });
    tellMissingWindows_ = true;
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

QWidget *App::showWindow(WindowKind kind)
{
    requests_.push_back({kind, state_});
    auto it = factories_.find(kind);
    if (it == factories_.end() || !it->second) {
        // The window is not part of this build yet: say so and go back to the
        // start window, so the user is never left without a window.
        if (tellMissingWindows_) {
            Dialogs::get().message(QStringLiteral("The window %1 is not part of this version of the program yet.")
                                       .arg(windowKindName(kind)),
                                   Dialogs::Buttons::Ok, Dialogs::Icon::Information);
            // After the handler that asked for the window has hidden it.
            if (startForm_)
                QTimer::singleShot(0, startForm_.data(), &QWidget::show);
        }
        return nullptr;
    }
    QWidget *w = it->second();
    windows_.emplace_back(w);
    if (kind == WindowKind::StartForm)
        startForm_ = w;
    w->show();
    return w;
}

void App::setWindowFactory(WindowKind kind, WindowFactory factory) { factories_[kind] = std::move(factory); }

StartForm *App::startForm() const { return qobject_cast<StartForm *>(startForm_.data()); }

void App::reset()
{
    for (auto &w : windows_)
        delete w.data();
    windows_.clear();
    startForm_.clear();
    requests_.clear();
    state_ = AppState{};
    usbMain_.reset();
    usbFw_.reset();
    etrMain_.reset();
    etrPoll_.reset();
    tellMissingWindows_ = false;
}
