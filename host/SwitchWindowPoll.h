#pragma once

// The connection poll of a single-switch window, stopped for a while by
// another window (the firmware upload, when the single-switch window opened
// it). The single-switch windows implement it; WindowHost::switchPoll() hands
// it out.
class SwitchWindowPoll
{
public:
    // Stops the poll if it runs; true when it did.
    virtual bool pausePoll() = 0;
    // Starts the poll again.
    virtual void resumePoll() = 0;

protected:
    ~SwitchWindowPoll() = default;
};
