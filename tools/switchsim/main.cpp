// switchsim: the simulated unit on 127.0.0.1 over HTTP, Telnet, SSH and the
// network search, for trying the program by hand. Run it inside a private
// network namespace together with the program (see the README, "Developers").

#include "sim/SimChain.h"
#include "sim/SimConsole.h"
#include "support/SimRig.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QSocketNotifier>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Self-pipe for signals: the handler writes into the write end [1], and a QSocketNotifier on the
// read end [0] turns that into a quit of the event loop. Both ends stay -1 until pipe2 in main
// fills them.
int signalPipe[2] = {-1, -1};

// Only write is called here because it is async-signal-safe, which quitting Qt from inside the
// handler is not. The byte's value does not matter; its arrival is what wakes the notifier.
void onSignal(int)
{
    const char b = 1;
    (void)!::write(signalPipe[1], &b, 1);
}

// A port option: 0 (a free port) to 65535.
bool portOption(const QCommandLineParser &p, const char *name, int &port)
{
    // toInt leaves ok false on empty or non-numeric text such as "http". Text like "-1" or "70000"
    // parses but fails the range check, so the message names the option and the port is not used.
    bool ok = false;
    port = p.value(QString::fromLatin1(name)).toInt(&ok);
    if (!ok || port < 0 || port > 65535) {
        std::fprintf(stderr, "switchsim: --%s wants a port from 0 (any free one) to 65535\n", name);
        return false;
    }
    return true;
}

// Where the SSH host key is kept between starts when no --host-key is given:
// the user's state folder (XDG_STATE_HOME, else ~/.local/state), in a folder
// of switchsim's own.
QString defaultHostKeyFile()
{
    // An unset or relative XDG_STATE_HOME (for example "state") is passed over in favour of
    // ~/.local/state, so the key path is always absolute.
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (!QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/switchsim/ssh_host_ed25519_key");
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("switchsim"));

    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Runs the simulated switch unit on 127.0.0.1 over HTTP, Telnet, SSH and the network\n"
        "search (query port 4950 on 127.255.255.255, answers to port 4951) until Ctrl+C.\n"
        "Prints every command it receives.\n"
        "Run it inside a private network namespace (unshare --net)."));
    p.addHelpOption();
    // A default-built SimModule supplies the model and serial defaults, so the help shows what
    // SimChain::build gets when those options are absent.
    const SimModule defaults;
    p.addOptions({
        {QStringLiteral("model"), QStringLiteral("Model name of the unit (the master of a chain)."), QStringLiteral("name"),
         defaults.modelName},
        {QStringLiteral("serial"), QStringLiteral("Serial number of the unit (the master of a chain)."),
         QStringLiteral("number"), defaults.serialNumber},
        SimChain::slavesOption(),
        SimChain::delayOption(),
        {QStringLiteral("http-port"), QStringLiteral("HTTP port, 0 for any free one."), QStringLiteral("port"),
         QStringLiteral("80")},
        {QStringLiteral("telnet-port"), QStringLiteral("Telnet port, 0 for any free one."), QStringLiteral("port"),
         QStringLiteral("23")},
        {QStringLiteral("ssh-port"), QStringLiteral("SSH port, 0 for any free one."), QStringLiteral("port"),
         QStringLiteral("22")},
        {QStringLiteral("password"), QStringLiteral("The unit's password (SSH login, and HTTP and Telnet when required)."),
         QStringLiteral("text"), SimNetwork{}.password},
        {QStringLiteral("require-password"), QStringLiteral("HTTP and Telnet commands need the password prefix.")},
        {QStringLiteral("drop-after"),
         QStringLiteral("Telnet and SSH: the unit closes its session after answering this many commands."),
         QStringLiteral("count")},
        {QStringLiteral("ssh-stderr"),
         QStringLiteral("SSH: the unit writes this line on the session's stderr as the session starts and as it "
                        "ends it, as OpenSSH's server does for a login without a home directory."),
         QStringLiteral("text")},
        {QStringLiteral("host-key"),
         QStringLiteral("SSH: the file that keeps the unit's host key between starts (made at the first start, "
                        "readable by its owner only; default %1); empty for a new key at every start.")
             .arg(defaultHostKeyFile()),
         QStringLiteral("file"), defaultHostKeyFile()},
    });
    // process prints the help or an unknown-option error and exits by itself, so the code below
    // only sees accepted options.
    p.process(app);
    if (!p.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "switchsim: unexpected argument %s\n", p.positionalArguments().first().toLocal8Bit().constData());
        return 2;
    }
    // The ports are checked in order; the first bad one prints its message, and the later ones are
    // not checked.
    int httpPort = 0, telnetPort = 0, sshPort = 0;
    if (!portOption(p, "http-port", httpPort) || !portOption(p, "telnet-port", telnetPort) ||
        !portOption(p, "ssh-port", sshPort))
        return 2;
    const std::optional<int> asked = SimChain::slavesAsked(p, "switchsim");
    const std::optional<int> delay = SimChain::numberAsked(p, "delay", 0, 10000, "switchsim");
    // Without --drop-after, -1 goes into dropAfterLines. With it, the count must lie in
    // 1..1000000, so 0 cannot be asked for.
    const std::optional<int> dropAfter =
        p.isSet(QStringLiteral("drop-after")) ? SimChain::numberAsked(p, "drop-after", 1, 1000000, "switchsim")
                                              : std::optional<int>(-1);
    // An empty optional from any of the three checks ends the program with exit code 2, before
    // anything listens.
    if (!asked || !delay || !dropAfter)
        return 2;
    const int slaves = *asked;

    SimRig rig;
    SimUnit &unit = rig.unit;
    SimChain::build(unit, p.value(QStringLiteral("model")), p.value(QStringLiteral("serial")), slaves);
    {
        // The lock is held across the whole block, so these settings change as one step.
        auto l = unit.lock();
        unit.network.password = p.value(QStringLiteral("password"));
        unit.network.passwordRequired = p.isSet(QStringLiteral("require-password"));
        unit.knobs.delayMs = *delay;
        unit.knobs.dropAfterLines = *dropAfter;
        if (p.isSet(QStringLiteral("ssh-stderr")))
            unit.knobs.sshStderr = p.value(QStringLiteral("ssh-stderr")) + QStringLiteral("\r\n");
        // The unit tells where it is: on loopback.
        unit.network.ipAddress = unit.network.currentIp = QStringLiteral("127.0.0.1");
        unit.network.subnetMask = unit.network.currentMask = QStringLiteral("255.0.0.0");
        unit.network.gateway = unit.network.currentGateway = QStringLiteral("127.0.0.1");
    }

    const QString hostKey = p.value(QStringLiteral("host-key"));
    if (!hostKey.isEmpty()) {
        // The key file is set before the SSH front starts below, so the fingerprint printed later
        // is that of the kept key; a key that cannot be kept ends the program with exit code 1.
        if (QString why; !rig.ssh().useHostKeyFile(hostKey, why)) {
            std::fprintf(stderr, "switchsim: cannot keep the SSH host key: %s\n", why.toLocal8Bit().constData());
            return 1;
        }
    }

    // Ports are set before the fronts start. A port of 0 lets the front take any free one, so the
    // real number must be read back from port() afterwards.
    rig.http().setPort(httpPort);
    rig.telnet().setPort(telnetPort);
    rig.ssh().setPort(sshPort);
    // The table drives the start loop, so the error names the failing front and the port that was
    // asked for, 0 included.
    const struct
    {
        SimRig::Front front;
        const char *name;
        int port;
    } fronts[] = {{SimRig::Http, "HTTP", httpPort}, {SimRig::Telnet, "Telnet", telnetPort}, {SimRig::Ssh, "SSH", sshPort}};
    for (const auto &f : fronts) {
        if (!rig.start(f.front)) {
            std::fprintf(stderr, "switchsim: cannot listen for %s on 127.0.0.1:%d (in use, or a port below 1024 outside a namespace of your own)\n",
                         f.name, f.port);
            return 1;
        }
    }
    // The search starts only after the three fronts, and a bind failure ends the program with exit
    // code 1 like a failed front.
    if (!rig.start(SimRig::Search)) {
        std::fprintf(stderr, "switchsim: cannot bind the search's query port 4950 on 127.255.255.255\n");
        return 1;
    }
    {
        // The search reply gives the ports the fronts listen on.
        auto l = unit.lock();
        // These are written only after the starts, because with --http-port 0 only port() after
        // listening gives the real number (say 43817), and the search reply must carry that.
        unit.network.httpPort = rig.http().port();
        unit.network.telnetPort = rig.telnet().port();
        unit.network.sshPort = rig.ssh().port();
    }

    // If the pipe cannot be made, the program ends with code 1 and no message. Until the handlers
    // below are installed, Ctrl+C still kills the process the default way.
    if (::pipe2(signalPipe, O_CLOEXEC) != 0)
        return 1;
    QSocketNotifier stop(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&stop, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    // The handlers are installed only after the notifier is connected, so a signal's byte always
    // has a reader.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    QTimer printer;
    // Every 100 ms the commands received since the last tick are printed from the shared unit.
    QObject::connect(&printer, &QTimer::timeout, &app, [&unit] { SimConsole::printReceived(unit, true); });
    printer.start(100);

    std::printf("switchsim: %s, serial number %s, %d slave%s\n", unit.master().modelName.toLocal8Bit().constData(),
                unit.master().serialNumber.toLocal8Bit().constData(), slaves, slaves == 1 ? "" : "s");
    std::printf("  HTTP    127.0.0.1:%d\n", rig.http().port());
    std::printf("  Telnet  127.0.0.1:%d\n", rig.telnet().port());
    std::printf("  SSH     127.0.0.1:%d, login %s with the --password, host key %s\n", rig.ssh().port(),
                unit.network.sshLoginName.toLocal8Bit().constData(), rig.ssh().fingerprint().toLocal8Bit().constData());
    if (hostKey.isEmpty())
        std::printf("          (a new host key at every start)\n");
    else
        std::printf("          (host key kept in %s)\n", hostKey.toLocal8Bit().constData());
    std::printf("  search  127.255.255.255:4950, answers to port 4951\n");
    std::printf("Ctrl+C ends.\n");
    std::fflush(stdout);

    // exec returns once the notifier's quit runs. The extra printReceived then prints commands
    // that arrived after the last timer tick. Restoring the default handlers lets a second Ctrl+C
    // end the process at once during teardown.
    const int rc = app.exec();
    SimConsole::printReceived(unit, true);
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    return rc;
}
