#pragma once

#include "support/QtPrinting.h"
#include "devicelink/ETR_Switch.h"
#include "devicelink/ETR_Switch2.h"
#include "platform/SshClient.h"
#include "sim/SimHttpServer.h"
#include "sim/SimSshServer.h"
#include "sim/SimTelnetServer.h"
#include "sim/SimUnit.h"
#include "support/EthernetTestLimits.h"
#include "support/ExitRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/SimRig.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>


// The simulated unit with its HTTP, Telnet and SSH fronts on loopback (the
// rig's), and an ETR_Switch pointed at them with short time limits.
class EthFixture : public ::testing::Test
{
protected:
    SimRig rig;
    SimUnit &unit = rig.unit;
    SimHttpServer &http = rig.http();
    SimTelnetServer &telnet = rig.telnet();
    SimSshServer &ssh = rig.ssh();
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    QTemporaryDir &dir = rig.knownHostsDir(); // holds the SSH client's known_hosts
    ETR_Switch link{dialogs, ExitRecorder::end};

    void SetUp() override
    {
        ASSERT_TRUE(rig.start(SimRig::Ethernet));
        pointAtUnit(link);
    }

    void pointAtUnit(EthernetLink &l)
    {
        rig.aim(l);
        useTestLimits(l.limits());
    }

    // The unit answers `command` (exactly, after the password prefix) with `reply`.
    void answer(const QString &command, const QString &reply)
    {
        unit.addTextHandler([command, reply](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == command)
                return reply;
            return std::nullopt;
        });
    }

    std::vector<QString> sent(SimTransport t) const { return unit.texts(t); }
    std::vector<QByteArray> raw(SimTransport t) const
    {
        auto l = unit.lock();
        std::vector<QByteArray> out;
        for (const auto &r : unit.log)
            if (r.transport == t)
                out.push_back(r.bytes);
        return out;
    }

    static int64_t msSince(std::chrono::steady_clock::time_point t0)
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0).count();
    }
};

// Compares wire bytes that carry a password without printing the password
// when they differ.
inline ::testing::AssertionResult sameWire(const QByteArray &actual, const QByteArray &expected,
                                           const QByteArray &secret)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    QByteArray a = actual, e = expected;
    if (!secret.isEmpty()) {
        a.replace(secret, "***");
        e.replace(secret, "***");
    }
    return ::testing::AssertionFailure() << "sent \"" << a.toStdString() << "\", expected \"" << e.toStdString()
                                         << "\" (password masked)";
}
