/*
 * Stops a timer only if it runs, telling the caller whether to restart it.
 */
#include "platform/TimerPause.h"

#include <QTimer>

namespace TimerPause {

bool pause(QTimer &timer)
{
    if (!timer.isActive())
        return false;
    timer.stop();
    return true;
}

void resume(QTimer &timer) { timer.start(); }

} // namespace TimerPause
