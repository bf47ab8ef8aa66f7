#pragma once

#include "maintenance/FirmwareFile.h"
#include "model/WindowKind.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

class BootLoaderLink;
class QFrame;
class QLabel;
class QTimer;

// The progress window of the in-program firmware update, and the update
// itself: the control window's poll stopped, the unit marked for its boot
// loader and reset (in a recovery only found), the device opened on a handle
// of its own, the checked records sent one by one, the bar drawn after each,
// and on success the control window started anew.
class FWForm : public QWidget
{
    Q_OBJECT
public:
    explicit FWForm(QWidget *parent = nullptr);

    QLabel *Label7 = nullptr; // heading: "Update Firmware: " and the file's path, set by the caller
    QLabel *Label5 = nullptr;
    QFrame *Frame1 = nullptr;
    QLabel *Label3 = nullptr; // the bar's outline and full extent
    QLabel *Label6 = nullptr; // the bar
    QLabel *Label4 = nullptr; // the percentage

    // Uploads `file` (already read and checked). `opener` is the window to
    // start anew after success when the main control window is not in use.
    // Returns after a successful update and restart (1), or after a failure
    // found before the unit was reset, which gives the windows back (0); any
    // later failure ends the program.
    int16_t UpdateFirmware(const FirmwareFile &file, WindowKind opener);

    // The waits of the update, in milliseconds.
    static constexpr int kAfterPrepareMs = 2000;
    static constexpr int kBeforeOpenMs = 2000;
    static constexpr int kBeforeLastTryMs = 1000;
    static constexpr int kBeforeSuccessMs = 2000;
    static constexpr int kRestartMs = 2000;

private:
    // The unit's device path once it is prepared; empty when the update is refused.
    QString prepareUnit();
    std::unique_ptr<BootLoaderLink> openDevice(const QString &path);
    void progress(qsizetype k, qsizetype length);
    // A failure found before the unit was reset: the windows as they were.
    void giveBack();
    void restart(WindowKind opener);

    QPointer<QTimer> stoppedTimer_;
    bool disabledForm2_ = false;
};
