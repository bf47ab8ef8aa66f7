#pragma once

#include "maintenance/FirmwareUpdate.h"

#include <QWidget>

class QCloseEvent;
class ProgressStrip;
class QLabel;

// The progress window of the in-program firmware update (FirmwareUpdate
// runs the update and reports here): the heading names the file, the bar
// and the percentage follow the file as it is read. It offers no close box,
// and refuses the window system's close while the update runs.
class FWForm : public QWidget, public FirmwareUpdate::Progress
{
    Q_OBJECT
public:
    explicit FWForm(QWidget *parent = nullptr);

    QLabel *Label7 = nullptr; // heading: "Update Firmware: " and the file's path
    QLabel *Label5 = nullptr;
    ProgressStrip *Frame1 = nullptr; // the strip the bar is drawn on; the progress as a value
    QLabel *Label3 = nullptr; // the bar's outline and full extent
    QLabel *Label6 = nullptr; // the bar
    QLabel *Label4 = nullptr; // the percentage

    // "Update Firmware: " and the path; when it does not fit the line, the
    // folder is shortened in its middle and the file's own name stays whole.
    // The tool tip holds the whole path.
    void setHeading(const QString &path);

    void started() override;
    void advanced(qsizetype k, qsizetype length) override;
    void completed() override;
    void ended() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    bool uploading_ = false;
};
