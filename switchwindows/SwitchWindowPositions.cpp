// The position handler of the single-switch window: the position shown and
// sent by its positions, with the poll stopped for it.
#include "switchwindows/SwitchWindow.h"

#include "platform/EventPump.h"
#include "switchwindows/SwitchPositions.h"

void SwitchWindow::PositionClick(int index)
{
    // Called while the unit's link is in an exchange (by code; the user's
    // clicks wait for the exchange to end): the position is an exchange after
    // it, never one refused (PollTest's PositionSelectedDuringAnExchangeFollowsIt_Deviation
    // selects one inside the poll's Telnet exchange).
    if (EventPump::deferWhileExchange(this, [this, index] { PositionClick(index); }))
        return;
    stopPoll();
    EventPump::Wait run;
    positions_->select(index);
    startPoll();
}
