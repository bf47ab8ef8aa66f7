#pragma once

#include "sim/SimTcpServer.h"

#include <gtest/gtest.h>

// What every test program does around each test: ports held for a test
// (SimTcpServer::unusedPort) are given back when it has ended.
class ReleaseHeldPorts : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { SimTcpServer::releaseUnusedPorts(); }
};

inline void installTestRunListeners()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReleaseHeldPorts); // owned by gtest
}
