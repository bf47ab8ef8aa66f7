#pragma once

#include "app/AppState.h"
#include "app/WindowKind.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class ETR_Switch;
class ETR_Switch2;
class StartForm;
class USB_Control;

// Creates and shows the windows, holds the program state and the shared
// transport objects, and owns the program's end.
class App : public QObject
{
    Q_OBJECT
public:
    static App &instance();
    // The program state of this run.
    static AppState &state();

    // Installs the message boxes and the end handler, shows the start window.
    void start();
    // Closes the transports and ends the process, from anywhere, at once.
    static void endProgram();
    // Closes whatever the shared transport objects hold open.
    void closeTransports();

    // The shared transport objects: each is created on first use and then
    // serves every window until the program ends.
    static USB_Control &USB_Main();
    static USB_Control &USB_FW();
    static ETR_Switch &ETR_Main();
    static ETR_Switch2 &ETR_Poll();

    // One request to open a window, with the program state at that moment.
    struct WindowRequest
    {
        WindowKind kind;
        AppState state;
    };
    using WindowFactory = std::function<QWidget *()>;

    // Opens a new instance of the window, modeless (its load runs as part of
    // showing it). Every request is recorded. Returns the window, or nullptr
    // when this build has no window of that kind.
    QWidget *showWindow(WindowKind kind);
    void setWindowFactory(WindowKind kind, WindowFactory factory);
    const std::vector<WindowRequest> &windowRequests() const { return requests_; }

    // The start window of this run (nullptr before it is shown or after it is unloaded).
    StartForm *startForm() const;

    // Back to the state of a fresh run: program state cleared, the windows App
    // opened deleted, the shared transport objects released, requests forgotten.
    // For tests; a running program never does this.
    void reset();

private:
    App();
    ~App() override;

    AppState state_;
    std::unique_ptr<USB_Control> usbMain_;
    std::unique_ptr<USB_Control> usbFw_;
    std::unique_ptr<ETR_Switch> etrMain_;
    std::unique_ptr<ETR_Switch2> etrPoll_;
    std::map<WindowKind, WindowFactory> factories_;
    std::vector<WindowRequest> requests_;
    std::vector<QPointer<QWidget>> windows_;
    QPointer<QWidget> startForm_;
    bool tellMissingWindows_ = false;
};
