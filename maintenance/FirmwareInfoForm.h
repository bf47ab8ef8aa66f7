#pragma once

#include "model/WindowKind.h"
#include "platform/Dialogs.h"

#include <QWidget>
#include <array>
#include <optional>

class FirmwareFile;
class QLabel;
class QPushButton;
class WindowHost;

// The firmware window: the model and firmware of the first USB unit found,
// and "Update Firmware": the file choice, the checks of its name and its
// contents, then the in-program upload (FWForm) or the hand-over to the
// external updater for units with the ID byte 122. It also serves the
// recovery of a unit whose firmware is damaged.
class FirmwareInfoForm : public QWidget
{
    Q_OBJECT
public:
    explicit FirmwareInfoForm(WindowHost &host, QWidget *parent = nullptr);

    std::array<QLabel *, 5> Label7{};
    QLabel *Label2 = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *Command1 = nullptr; // "Update Firmware"
    QPushButton *Command2 = nullptr; // "Exit"

    // The updater waits, in milliseconds.
    static constexpr int kBeforeUpdaterMs = 1000;
    static constexpr int kAfterUpdaterMs = 1300;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WindowHost &host_;
    void load();
    void Command1_Click();
    void ShowFirmwareVersion();
    void handOver(const QString &path, const QString &firmware);
    void StartFirmwareUpdate(const QString &path, const FirmwareFile &file);
    // A message box with an OK button.
    void say(const QString &text, Dialogs::Icon icon = Dialogs::Icon::None);

    // The kind of the window that opened this one, as it said it, taken at
    // load (it may be gone by the update); unknown when it did not say.
    std::optional<WindowKind> opener_;
};
