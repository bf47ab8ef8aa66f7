#pragma once

class QTimer;

// A window's timer stopped for a while by another window and started again
// after it: the firmware upload stops the main window's heartbeat and the
// single-switch window's connection poll this way, through the views the host
// hands out (MainWindowView, SwitchWindowPoll).
namespace TimerPause {
// Stops the timer if it runs; true when it did (only then is it for the
// caller to start again).
bool pause(QTimer &timer);
// Starts the timer again.
void resume(QTimer &timer);
} // namespace TimerPause
