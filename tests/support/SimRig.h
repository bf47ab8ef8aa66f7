#pragma once

#include "sim/FakeHidBackend.h"
#include "sim/SimHttpServer.h"
#include "sim/SimSearchResponder.h"
#include "sim/SimSshServer.h"
#include "sim/SimTelnetServer.h"
#include "sim/SimUnit.h"
#include "support/SearchPortsLock.h"

#include <QString>
#include <QTemporaryDir>

#include <deque>
#include <optional>

class EthernetLink;

// The simulated unit and its fronts, for every suite, benchmark and the
// command-line simulator: a USB bus (FakeHidBackend, installed while the rig
// lives; empty until a unit is plugged in), the HTTP, Telnet and SSH servers
// on 127.0.0.1 (free ports unless a port is set before start), the UDP search
// responder, and a known-hosts file of its own for the program's SSH client.
// A front is made when it is first asked for and runs once started; the rig
// stops them all before the unit goes.
class SimRig
{
public:
    enum Front : unsigned {
        Http = 1,
        Telnet = 2,
        Ssh = 4,
        KnownHosts = 8, // a fresh, empty known-hosts file in a folder of the rig's own
        Search = 16,    // the search's ports are fixed: the SearchPortsLock is held from start on
        Ethernet = Http | Telnet | Ssh | KnownHosts,
    };

    SimRig();
    ~SimRig();
    SimRig(const SimRig &) = delete;
    SimRig &operator=(const SimRig &) = delete;

    // Starts the fronts named; those already running stay as they are. False
    // when one of them could not start.
    bool start(unsigned fronts);
    // Stops the HTTP, Telnet and SSH servers: their threads have ended when
    // it returns (before a fake clock they read goes, say). The rest stays.
    void stop();

    // The unit every front answers from.
    SimUnit unit;

private:
    std::deque<SimUnit> usbUnits_; // stable addresses; before the bus that points at them

public:
    FakeHidBackend hid;

    // Plugs `unit` into the USB bus.
    FakeHidBackend::Device &plugUsb() { return hid.plug(unit); }
    // One more unit, on the USB bus only.
    SimUnit &plugUsbUnit(const QString &serialNumber, const QString &modelName = QString());
    // Forgets what every unit received.
    void clearLogs();

    SimHttpServer &http();
    SimTelnetServer &telnet();
    SimSshServer &ssh();
    SimSearchResponder &search();
    QTemporaryDir &knownHostsDir();

    // Aims `link` at the fronts: 127.0.0.1, the ports of the HTTP, Telnet and
    // SSH fronts made so far, the unit's SSH login name and password. Limits
    // and protocol stay as they are.
    void aim(EthernetLink &link);

private:
    std::optional<SimHttpServer> http_;
    std::optional<SimTelnetServer> telnet_;
    std::optional<SimSshServer> ssh_;
    std::optional<SearchPortsLock> searchLock_; // before the responder: held while it exists
    std::optional<SimSearchResponder> search_;
    bool searchStarted_ = false;
    std::optional<QTemporaryDir> knownHosts_;
    bool knownHostsSet_ = false;
};
