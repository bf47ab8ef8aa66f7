#pragma once

#include "model/WindowKind.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>

// The program-wide values through which the windows hand a run's choices to
// one another. Everything is zero, empty or absent when the program starts;
// nothing is read from or written to a file. Flags hold -1 (set) or 0 (clear)
// and are tested for non-zero. The demos (DemoMode, DemoChosen, SwitchDemo)
// are asked and set through Links::inDemo and Links::setDemo only, which keep
// their representation. The shared transport objects live in App.
struct AppState
{
    // Transport and demo choice.
    int16_t TransportMode = 0; // 0 demo, 1 USB, 3 Ethernet
    int16_t DemoMode = 0;
    int16_t DemoChosen = 0;
    int16_t SwitchDemo = 0;    // 1 when set, not a flag
    QString DemoModel;
    int16_t DemoSlaves = 0;
    int16_t DemoAltSP4T = 0;

    // The unit and its connection.
    QString DeviceSN;
    QString MasterSN;
    QString EthIP;
    QString EthHttpPort;
    QString EthTelnetPort;
    QString EthSshPort;
    int16_t EthProtocol = 0;   // 0 HTTP, 1 Telnet, 5 SSH
    int16_t EthConnected = 0;

    // Windows, firmware and files.
    QPointer<QWidget> OpenerForm;
    // A window stores itself in OpenerForm with setOpener, saying its kind,
    // which the firmware update needs to start it anew; openerKind() is that
    // kind while OpenerForm still holds the window that said it, else unknown.
    void setOpener(QWidget *window, WindowKind kind)
    {
        OpenerForm = window;
        openerSaid_ = window;
        openerKind_ = kind;
    }
    std::optional<WindowKind> openerKind() const
    {
        if (OpenerForm && OpenerForm == openerSaid_)
            return openerKind_;
        return std::nullopt;
    }
    int16_t Form2InUse = 0;
    int16_t RestartInProgress = 0;
    int16_t FirmwareRecovery = 0;
    // Set once the unit has been reset into its boot loader for the external
    // updater and the updater did not start: the firmware text the unit had
    // before (in its boot loader it answers no firmware query). Every later
    // try in this run, from a firmware window opened anew too, goes to the
    // updater again without another reset.
    std::optional<QString> FirmwareBeforeBootLoader;
    QString AppCaption;
    QString SelectedFile;
    std::array<int32_t, 9> SwitchCounters{};

private:
    QPointer<QWidget> openerSaid_;
    WindowKind openerKind_ = WindowKind::StartForm;
};
