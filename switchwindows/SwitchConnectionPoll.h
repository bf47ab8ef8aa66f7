#pragma once

#include <QObject>

class QLabel;
class QTimer;
class QWidget;
class SwitchContext;
class SwitchUnit;
class WindowHost;
struct SwitchVariant;

// The connection poll of a single-switch window, PSTimer: once a second the
// position the unit reports over Ethernet (and its switching counters where
// its firmware keeps them), or whether the USB unit still answers; the
// prompt when the unit is gone. A tick inside any handler's run or exchange
// is skipped by the pump's rule.
class SwitchConnectionPoll : public QObject
{
    Q_OBJECT
public:
    // The window's controls the poll reads.
    struct Controls
    {
        QWidget *window;            // where PSTimer stands
        const QLabel *serialNumber; // SN: the unit found again over USB is connected by it
    };
    SwitchConnectionPoll(WindowHost &host, SwitchContext &context, SwitchUnit &unit, const SwitchVariant &variant,
                         const Controls &controls);

    void start();
    void stop();
    // Stops the timer; false when it was not running.
    bool pause();
    void resume();
    // PSTimer's tick.
    void tick();

private:
    void ethernetPoll();
    void usbCheck();

    WindowHost &host_;
    SwitchContext &context_;
    SwitchUnit &unit_;
    const SwitchVariant &variant_;
    const QLabel *SN;
    QTimer *PSTimer = nullptr;
};
