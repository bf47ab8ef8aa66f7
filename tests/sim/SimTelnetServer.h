#pragma once

#include "sim/SimTcpServer.h"

// The unit's Telnet front: a greeting line on connect, then one CR LF line
// per command, the password prefix checked against the unit's password when
// the unit requires one. With the unit's Telnet prompt on, "> " follows the
// greeting and each answer a moment later (knobs.telnetPromptGapMs).
class SimTelnetServer : public SimTcpServer
{
public:
    using SimTcpServer::SimTcpServer;
    ~SimTelnetServer() override;
    static constexpr const char *kGreeting = "Welcome to the switch unit\r\n";
    static constexpr const char *kPrompt = "> ";

protected:
    void serve(int fd) override;
};
