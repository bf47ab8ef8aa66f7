#pragma once

#include "host/AppState.h"
#include "host/WindowHost.h"
#include "model/WindowKind.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class Dialogs;
class ETR_Switch;
class ETR_Switch2;
class StartForm;
class USB_Control;

// The application: creates the windows (the one place that knows their
// classes), holds the program state and the shared transport objects, and
// owns the program's end. Windows reach it through WindowHost.
class App : public QObject
{
    Q_OBJECT
public:
    static App &instance();
    // The program state of this run.
    static AppState &state();

    // Installs the message boxes and the process's end handler, and shows the
    // start window. The program ends only through endProgram(), the end the
    // windows reach through the host and the one the Ethernet links are
    // handed, never because every window is hidden for a moment.
    void start();
    // Closes the transports without letting window events run and ends the
    // process (ProgramExit), from anywhere, at once.
    static void endProgram();
    // Closes whatever the shared transport objects hold open.
    void closeTransports();

    // The shared transport objects: each is created on first use and then
    // serves every window until the program ends. The Ethernet links are
    // handed the host's boxes and the program's end (endProgram()).
    static USB_Control &USB_Main();
    static USB_Control &USB_FW();
    static ETR_Switch &ETR_Main();
    static ETR_Switch2 &ETR_Poll();

    using WindowFactory = std::function<QWidget *()>;

    // Opens a new instance of the window; see WindowHost::open.
    QWidget *showWindow(WindowKind kind, WindowHost::Show how = WindowHost::Show::Modeless,
                        const std::function<void(QWidget *)> &shown = {});
    void unload(QWidget *window);
    QWidget *find(WindowKind kind) const;

    // Replaces the window of a kind (tests put in stand-ins); an empty factory
    // leaves the kind without a window.
    void setWindowFactory(WindowKind kind, WindowFactory factory);
    // The factory of a kind (empty when it has none).
    WindowFactory windowFactory(WindowKind kind) const;

    // The loaded start window (nullptr before it is shown or after it is unloaded).
    StartForm *startForm() const;

    // Back to the state of a fresh run: program state cleared, the windows App
    // opened deleted, the shared transport objects released,
    // the windows of this build registered again. For tests; a running program
    // never does this.
    void reset();

private:
    App();
    ~App() override;
    void registerWindows();

    struct Loaded
    {
        WindowKind kind;
        QPointer<QWidget> window;
        bool unloading = false;
        bool deletesOnClose = true;
    };
    static bool closed(const Loaded &l);

    AppState state_;
    std::unique_ptr<WindowHost> host_;
    // The host's boxes, handed to the shared Ethernet links.
    std::unique_ptr<Dialogs> linkDialogs_;
    std::unique_ptr<USB_Control> usbMain_;
    std::unique_ptr<USB_Control> usbFw_;
    std::unique_ptr<ETR_Switch> etrMain_;
    std::unique_ptr<ETR_Switch2> etrPoll_;
    std::map<WindowKind, WindowFactory> factories_;
    std::vector<Loaded> windows_;
};
