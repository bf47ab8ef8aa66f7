/*
 * Builds the heartbeat's transport: 5000 ms waits, identity replies trimmed.
 */
#include "devicelink/ETR_Switch2.h"

ETR_Switch2::ETR_Switch2(Dialogs &dialogs, std::function<void()> endProgram)
    : EthernetLink(dialogs, std::move(endProgram), 5000, true)
{
}
