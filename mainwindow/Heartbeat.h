#pragma once

#include <QObject>

#include <cstdint>

class PanelContext;
class QLabel;
class QTimer;
class QWidget;
class WindowHost;

// The main window's heartbeat: every 300 ms it asks the unit for its
// firmware and colours the connection indicator by the answer (green when
// the unit answered, red when not), never its caption. It asks through the
// window's command path, except beside ETR_Main's Telnet session, where it
// asks ETR_Poll by HTTP. In demo mode it sends nothing.
class Heartbeat : public QObject
{
    Q_OBJECT
public:
    // The indicator's colours (0x00BBGGRR).
    static constexpr uint32_t kGreen = 0x00C000;
    static constexpr uint32_t kRed = 0x000000FF;
    static constexpr uint32_t kLightRed = 0x00C0C0FF; // "Demo Mode"

    // The timer `Timer1` (300 ms, stopped) stands in `window`; `indicator` is
    // the connection label, green as designed.
    Heartbeat(WindowHost &host, PanelContext &context, QWidget *window, QLabel *indicator);

    // The indicator's background colour, and what it tells in words to a
    // screen reader (the indicator's description).
    void setIndicator(uint32_t colour);
    // Stops the timer; false when it was not running.
    bool pause();
    void resume();

private:
    void Timer1_Timer();

    WindowHost &host_;
    PanelContext &context_;
    QLabel *Label88;
    QTimer *Timer1 = nullptr;
};
