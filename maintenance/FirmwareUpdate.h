#pragma once

#include "maintenance/FirmwareFile.h"
#include "model/WindowKind.h"

#include <QPointer>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class BootLoaderLink;
class QObject;
class USB_Control;
class WindowHost;

// The in-program firmware update, step by step, apart from the window that
// shows it: the control window's poll stopped, the unit marked for its boot
// loader and reset (in a recovery only found), its device opened on handles
// of its own (with the fall-back to the first unit attached), the checked
// records sent one by one, and on success the control window started anew.
// A failure found before the unit was reset gives the windows back as they
// were; a later one ends the program.
//
// It touches no window it has not looked up anew (by kind, or the opener
// held in the program state), and its progress goes to an interface that is
// dropped once the object that carries it is gone, so a window that closes in
// the middle of the upload does not stop it half-way.
class FirmwareUpdate
{
public:
    // What shows the update's progress (the progress window).
    class Progress
    {
    public:
        // The update begins: the progress is shown from here on.
        virtual void started() = 0;
        // `k` of the file's `length` characters are read.
        virtual void advanced(qsizetype k, qsizetype length) = 0;
        // The upload is done: the bar is drawn full.
        virtual void completed() = 0;
        // The update has ended, however it ended.
        virtual void ended() = 0;

    protected:
        ~Progress() = default;
    };

    enum class Outcome {
        Updated,   // the records were taken and the windows restarted
        GivenBack, // refused before the unit was reset: everything as it was
        Ended,     // failed after the reset: the program was ended
    };

    // `host`: the program the update reaches the unit and the windows
    // through; `file`: read and checked; `opener`: the kind of the window in
    // OpenerForm, started anew after success when the main control window is
    // not in use.
    FirmwareUpdate(WindowHost &host, const FirmwareFile &file, WindowKind opener);
    ~FirmwareUpdate();
    FirmwareUpdate(const FirmwareUpdate &) = delete;
    FirmwareUpdate &operator=(const FirmwareUpdate &) = delete;

    // Progress goes to `progress` while `lifetime` (the object that carries
    // it) exists.
    void setProgress(Progress *progress, QObject *lifetime);

    // The whole update: every step below in order.
    Outcome run();

    // The steps, in the order run() takes them.
    // Stops what could reach the unit meanwhile (the control window's poll).
    void stopPolling();
    // Marks and resets the unit, or in a recovery finds it; its device path,
    // or empty (with the message shown) when the update is refused.
    QString prepare();
    // Opens the prepared unit's boot loader, falling back to the first unit
    // attached; nullptr after all tries.
    std::unique_ptr<BootLoaderLink> open(const QString &path);
    // Sends the records; true when the boot loader took them (or finished early).
    bool send(BootLoaderLink &link);
    // A refusal before the reset: the poll, the control window and the firmware window back.
    void giveBack();
    // After success: the firmware and progress windows unloaded, the control window started anew.
    void restart();

    // How the user brings back a unit that is in its boot loader: the
    // recovery the start window offers (a clause, without a capital or a stop).
    static QString recoveryHowTo();

    // The waits of the update, in milliseconds.
    static constexpr int kAfterPrepareMs = 2000;
    static constexpr int kBeforeOpenMs = 2000;
    static constexpr int kBeforeLastTryMs = 1000;
    static constexpr int kBeforeSuccessMs = 2000;
    static constexpr int kRestartMs = 2000;

private:
    // The mark in the unit's last EEPROM byte; true when the unit echoed it.
    static bool writeMark(USB_Control &usb, int value);
    Progress *progress() const;
    void advanced(qsizetype k);

    WindowHost &host_;
    const FirmwareFile &file_;
    const WindowKind opener_;
    Progress *progress_ = nullptr;
    QPointer<QObject> progressLifetime_;
    // Starts again the poll that stopPolling() stopped, while its window lives.
    std::function<void()> resumePoll_;
    bool disabledForm2_ = false;
};
