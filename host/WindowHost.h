#pragma once

#include "host/AppState.h"
#include "model/WindowKind.h"

#include <QWidget>

#include <functional>

class Dialogs;
class ETR_Switch;
class FileChooser;
class ETR_Switch2;
class MainWindowView;
class SequenceWindowSetup;
class StartWindowView;
class SwitchWindowPoll;
class USB_Control;

// What a window may ask of the program around it: the program state, the
// shared transport objects, the message boxes and the file chooser, opening
// and unloading windows, finding the loaded window of a kind, what one
// window reads of another, and the end of the program. Windows include this
// header, never the application itself, which implements it.
class WindowHost
{
public:
    enum class Show { Modeless, Modal };

    virtual ~WindowHost() = default;

    // The program's host, for what is no window (the link choice in host/,
    // tests, benchmarks): a window, and each part of it, uses the host it was
    // given when app/ made it.
    static WindowHost &get();
    static void set(WindowHost *host);

    // The program state of this run.
    virtual AppState &state() = 0;

    // The shared transport objects: each is created on first use and then
    // serves every window until the program ends.
    virtual USB_Control &USB_Main() = 0;
    virtual USB_Control &USB_FW() = 0;
    virtual ETR_Switch &ETR_Main() = 0;
    virtual ETR_Switch2 &ETR_Poll() = 0;

    // The message boxes and the beep every window shows through.
    virtual Dialogs &dialogs() = 0;
    // The file-open dialog a window asks for a file through.
    virtual FileChooser &fileChooser() = 0;

    // Opens a new instance of the window (its load runs as part of showing
    // it). Modeless: shows it and returns it. Modal: the window takes the
    // input of every other window, and the call returns once it is closed or
    // hidden: with the window while it still exists (hidden, for the caller to
    // read and unload), else nullptr. Returns nullptr also when this build has
    // no window of that kind. A window opened here is deleted when it closes.
    // `shown`, when given, runs once the window is held here and shown (its
    // load done), before a modal wait begins: an opener writes into it there.
    virtual QWidget *open(WindowKind kind, Show how = Show::Modeless,
                          const std::function<void(QWidget *)> &shown = {}) = 0;
    // Unloads a window: hidden, its timers stopped at once, deleted once the
    // handler that asked has returned. Its close handler does not run.
    virtual void unload(QWidget *window) = 0;
    // The loaded window of that kind, or nullptr.
    virtual QWidget *find(WindowKind kind) const = 0;

    // What one window reads of another goes through the small interface that
    // window offers, never through its controls.
    // The loaded main control window, or nullptr.
    MainWindowView *mainWindow() const;
    // The loaded start window, or nullptr.
    StartWindowView *startWindow() const;
    // The poll of `window` when it is a single-switch window, else nullptr.
    static SwitchWindowPoll *switchPoll(QWidget *window);
    // `window` as a sequence window (what open() hands its `shown`), else nullptr.
    static SequenceWindowSetup *sequenceSetup(QWidget *window);

    // Closes the transports (without letting window events run) and ends the
    // process at once.
    virtual void endProgram() = 0;
};

// The loaded window of a kind as its own class, or nullptr, in the host given.
template <class T>
T *findWindow(const WindowHost &host, WindowKind kind)
{
    return qobject_cast<T *>(host.find(kind));
}
