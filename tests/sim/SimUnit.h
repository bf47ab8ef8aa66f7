#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

// The simulated unit: one model of a unit's state (or of a daisy chain: a
// master with slaves behind the address prefix) that every front answers
// from: FakeHidBackend over USB, and real HTTP, Telnet and SSH servers and a
// UDP search responder on 127.0.0.1. It is strict: what a unit would not
// answer, it does not answer. The servers run on their own threads, so every
// access goes through lock().

enum class SimTransport { Hid, Http, Telnet, Ssh, Udp };

// One thing the unit received.
struct SimRecord
{
    SimTransport transport;
    QString text;       // a text command as received (Ethernet: after the password prefix is checked)
    QByteArray bytes;   // the raw bytes (HID: the 65-byte output report; Ethernet: the request line)
    int64_t atMs = 0;   // monotonic time (Clock::get())
    int64_t atNs = 0;   // the same time in nanoseconds, for timing what arrives
};

// One module of a chain (index 0 the master, 1.. the slaves).
struct SimModule
{
    QString modelName = QStringLiteral("USB-2SP2T-DCH");
    QString serialNumber = QStringLiteral("11401250001");
    QString firmwareText = QStringLiteral("C8"); // ":Firmware?" answer
    // Switch states by switch name as used in commands ("SP2T:A", "SP4T", "SP8T", ...).
    std::map<QString, QString> switchStates;
    // Power-up states by switch index 1..4; empty when the module does not support them.
    std::map<int, QString> powerUpStates;
    bool powerUpSupported = true;
    // Text answered to any command this module does not know.
    QString unknownReply = QStringLiteral("Illegal command");

    SimModule();
};

struct SimSequenceStep
{
    int switchTo = 0;
    int dwell = 0; // 16-bit on the wire
    int units = 0; // 0 us, 1 ms, 2 s
};

struct SimSequence
{
    int noOfSteps = 0;
    std::map<int, SimSequenceStep> steps; // by step number
    int direction = 0;
    int continuous = 0;
    int cycles = 0;
    bool running = false;
    int selectedStep = 0; // ":SEQ:STEP:<n>"
    std::map<int, QString> stepStates; // ":SEQ:STATE:" texts by step (the ports joined by ":")
};

struct SimNetwork
{
    QString ipAddress = QStringLiteral("192.168.9.61");
    QString subnetMask = QStringLiteral("255.255.255.0");
    QString gateway = QStringLiteral("192.168.9.1");
    int httpPort = 80;
    int telnetPort = 23;
    int sshPort = 22;
    QString sshLoginName = QStringLiteral("ssh_user");
    QString dhcpHostName = QStringLiteral("SWITCH-1");
    QString password = QStringLiteral("abc");
    bool passwordRequired = false;
    bool useDhcp = false;
    // Current configuration in use (read only).
    QString currentIp = QStringLiteral("192.168.9.61");
    QString currentMask = QStringLiteral("255.255.255.0");
    QString currentGateway = QStringLiteral("192.168.9.1");
    std::array<uint8_t, 6> mac = {0x00, 0x1D, 0xC4, 0x01, 0x02, 0x03};
    bool telnetPromptEnabled = false;
};

// Faults a test can turn on.
struct SimKnobs
{
    bool silent = false;                 // answers nothing on any front
    int delayMs = 0;                     // answer latency (HID: in Clock time; servers: real time)
    bool strayReportBeforeAnswer = false;// HID: one report with another opcode before the answer
    bool lateAnswer = false;             // HID: the answer arrives only after the wait ran out
    int eepromWriteAnswer = -1;          // HID: byte 2 of an EEPROM write's answer (-1: the value written)
    bool silentFromEepromWrite = false;  // HID: the next EEPROM write is stored unanswered, then nothing is answered
    bool emptyReply = false;             // text fronts: empty answer
    bool garbledReply = false;           // text fronts: answer replaced by garbage
    bool refuseSettings = false;         // settings answered "0"
    bool unplugged = false;              // HID: not listed, handles fail
    std::set<int> silentOpcodes;         // HID: reports with these opcodes get no answer
    // Ethernet fronts.
    int httpStatus = 200;                // HTTP: status code of every answer (its body is the reply all the same)
    bool splitReply = false;             // the answer goes out in two writes, a moment apart
    int splitAfterBytes = 0;             // Telnet, SSH: bytes of a split answer's first write (0: half)
    int splitGapMs = 40;                 // how far apart the two writes of a split answer go out
    int dropAfterLines = -1;             // Telnet, SSH: the connection closes after answering this many lines
    bool closeUnansweredOnce = false;    // the next command closes its connection unanswered (then clears)
    // The next this many answers (-1: every one) go out cut by the end of the
    // connection: the first half of the answer's text without its line end
    // (HTTP: half of the body under a Content-Length that names all of it),
    // then the connection closes. Each cut answer uses one up.
    int cutReplies = 0;
    std::set<QString> cutCommands;       // the answers to these commands (as received) always go out cut
    bool refuseChannel = false;          // SSH: the session channel is refused
    // SSH: the shell request is refused, and the session starts as its channel
    // opens (a unit that needs no request). Otherwise the front behaves as a
    // standard server: nothing is sent before the shell request, and data
    // that comes before it ends the connection.
    bool refuseShell = false;
    bool sshGreets = true;               // SSH: the session sends its first line once started
    // SSH: written to the channel's stderr as the session starts and again as
    // the unit ends it (as OpenSSH's "Could not chdir to home directory" for a
    // login without a home); empty writes nothing.
    QString sshStderr;
    int telnetPromptGapMs = 2;           // Telnet with the prompt on: "> " follows each answer this much later
};

class SimUnit
{
public:
    SimUnit();

    std::unique_lock<std::recursive_mutex> lock() const { return std::unique_lock(mutex_); }

    // --- identity and unit state (the master's unless a module is named) ---
    std::vector<SimModule> modules{SimModule{}}; // modules[0] the master, then the slaves
    int firmwareNumber = 5;       // opcode 99 byte 2
    int idByte = 0;               // opcode 99 byte 3 (122: extended network settings)
    int identity2 = 0, identity3 = 0; // opcode 99 bytes 4, 5
    QByteArray firmwareId = "B7"; // opcode 99 bytes 6..9 ("B7" or "B7-1")
    int unitAddress = 1;          // EEPROM byte 40
    int eepromLastByte = 0;       // EEPROM byte 255
    int sp4tState = 0;            // opcode 15 / opcodes 0..4
    bool bootLoaderMode = false;
    int resets = 0;
    bool slavesAssigned = false;  // ":ASSIGNADDRESSES" seen
    // Ethernet-only unit state.
    int portMask = 0;             // "SETP=" / "swPORT?": bits 0..3 side A ports 1..4, bits 4..7 side B
    int power24V = 1;             // "PWR?"
    QString heatAlarm = QStringLiteral("0"); // "HeatAlarm?"
    bool lastStateOn = false;     // "OnPowerUp:LastState?"
    std::vector<int64_t> switchCounters = std::vector<int64_t>(9, 0); // "scA?".., "scALL?": A, B, ...
    int counterStores = 0;        // "SCOUNTERS:STORE:INITIATE" seen
    int ethernetInits = 0;        // ":ETHERNET:CONFIG:INIT" seen

    SimSequence sequence;
    std::map<int, SimSequence> slaveSequences; // the stored sequences of the slaves, by chain address
    SimNetwork network;
    SimKnobs knobs;
    // Commands (exact text as received, address prefix included) that get no answer at all.
    std::set<QString> unansweredCommands;

    // Everything received, in order.
    std::vector<SimRecord> log;
    void record(SimTransport t, const QString &text, const QByteArray &bytes = QByteArray());
    std::vector<QString> texts(SimTransport t) const;
    // The raw bytes of everything received over one transport (HID: the output reports).
    std::vector<QByteArray> received(SimTransport t) const;
    void clearLog();

    // The unit's answer to one text command over any transport, with the
    // address prefix routed to the master or a slave. nullopt: no answer.
    std::optional<QString> answerText(const QString &command);

    // Extra text commands a front or a test adds (checked before the built-in ones).
    using TextHandler = std::function<std::optional<QString>(SimUnit &, int module, const QString &command)>;
    void addTextHandler(TextHandler h) { handlers_.push_back(std::move(h)); }

    SimModule &master() { return modules.front(); }
    // A chain of `slaves` modules behind the master, all answering at their chain address
    // once ":ASSIGNADDRESSES" has been sent.
    void addSlaves(int slaves);
    // The answer to an accepted setting: "1", or "0" while settings are refused.
    QString refuseSettingsReply() const { return knobs.refuseSettings ? QStringLiteral("0") : QStringLiteral("1"); }

private:
    // The built-in commands, by area; each returns nullopt when it does not know the command.
    std::optional<QString> answerModuleCommand(int module, const QString &command);   // identity, switches, power-up, chain
    std::optional<QString> answerEthernetCommand(const QString &command);             // network settings, SETP=, swPORT?, ...
    std::optional<QString> answerSequenceCommand(int module, const QString &command); // ":SEQ:..."

    mutable std::recursive_mutex mutex_;
    std::vector<TextHandler> handlers_;
};
