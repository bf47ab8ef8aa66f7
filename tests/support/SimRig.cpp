/*
 * Each front is made on first request and started when named. stop() ends the servers, and the
 * member order drops the search lock only after the responder is gone.
 */
#include "support/SimRig.h"

#include "devicelink/EthernetLink.h"
#include "platform/SshClient.h"

SimRig::SimRig() = default;

SimRig::~SimRig()
{
    stop();
    // The known-hosts path is cleared only if start() set it.
    if (knownHostsSet_)
        SshClient::setKnownHostsPath(QString());
}

bool SimRig::start(unsigned fronts)
{
    // `ok` goes last in each &&, so a failed start never skips the starts after it.
    bool ok = true;
    if (fronts & Http)
        ok = http().start() && ok;
    if (fronts & Telnet)
        ok = telnet().start() && ok;
    if (fronts & Ssh)
        ok = ssh().start() && ok;
    if (fronts & KnownHosts) {
        QTemporaryDir &dir = knownHostsDir();
        if (dir.isValid()) {
            SshClient::setKnownHostsPath(dir.filePath(QStringLiteral("known_hosts")));
            knownHostsSet_ = true;
        } else {
            ok = false;
        }
    }
    // searchStarted_ keeps a later start() from starting the responder twice; a failed start is
    // tried again next time.
    if ((fronts & Search) && !searchStarted_) {
        SimSearchResponder &responder = search(); // takes the lock first
        searchStarted_ = responder.start();
        ok = searchStarted_ && ok;
    }
    return ok;
}

void SimRig::stop()
{
    if (http_)
        http_->stop();
    if (telnet_)
        telnet_->stop();
    if (ssh_)
        ssh_->stop();
}

SimUnit &SimRig::plugUsbUnit(const QString &serialNumber, const QString &modelName)
{
    // A deque keeps earlier units in place as more are added, since the bus refers to them.
    SimUnit &u = usbUnits_.emplace_back();
    u.master().serialNumber = serialNumber;
    if (!modelName.isEmpty())
        u.master().modelName = modelName;
    hid.plug(u);
    return u;
}

void SimRig::clearLogs()
{
    unit.clearLog();
    for (SimUnit &u : usbUnits_)
        u.clearLog();
}

SimHttpServer &SimRig::http()
{
    if (!http_)
        http_.emplace(unit);
    return *http_;
}

SimTelnetServer &SimRig::telnet()
{
    if (!telnet_)
        telnet_.emplace(unit);
    return *telnet_;
}

SimSshServer &SimRig::ssh()
{
    if (!ssh_)
        ssh_.emplace(unit);
    return *ssh_;
}

SimSearchResponder &SimRig::search()
{
    if (!search_) {
        // The lock is taken, waiting for other test programs, before the responder exists.
        searchLock_.emplace();
        search_.emplace(unit);
    }
    return *search_;
}

QTemporaryDir &SimRig::knownHostsDir()
{
    if (!knownHosts_)
        knownHosts_.emplace();
    return *knownHosts_;
}

void SimRig::aim(EthernetLink &link)
{
    link.DeviceIPAddress = QStringLiteral("127.0.0.1");
    // Fronts not made yet leave the link's ports as they were.
    if (http_)
        link.DeviceHttpPort = http_->portText();
    if (telnet_)
        link.DeviceTelnetPort = telnet_->portText();
    if (ssh_)
        link.DeviceSSHPort = ssh_->port();
    auto l = unit.lock();
    link.DeviceSSH_User = unit.network.sshLoginName;
    link.DeviceSSH_PWD = unit.network.password;
}
