#pragma once

#include "sim/SimTcpServer.h"

// The unit's HTTP front: one GET per connection; the request target is taken
// raw (no percent-decoding), its leading "/" dropped, the password prefix
// checked; the body of the answer is the reply. Silent: the connection stays
// open unanswered until the client gives up.
class SimHttpServer : public SimTcpServer
{
public:
    using SimTcpServer::SimTcpServer;
    ~SimHttpServer() override;

protected:
    void serve(int fd) override;
};
