#pragma once

#include "sim/SimUnit.h"

#include <QCommandLineOption>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

class QCommandLineParser;

// A daisy chain on the simulated unit: the master and its slaves get model
// names, serial numbers and the switches their models carry (each switch
// answering ":<switch>:State?" and ":<switch>:State:<n>", each with a
// power-up state), and every module answers the LED commands ":led:1",
// ":led:0" with "1". Slaves answer at their chain address only after
// ":ASSIGNADDRESSES", as the unit does.
class SimChain
{
public:
    // `models[0]` is the master's model name, then one per slave; serial
    // numbers are `serialBase` followed by the chain address in four digits.
    SimChain(SimUnit &unit, const QStringList &models, const QString &serialBase = QStringLiteral("1160528"));

    // The unit as the simulators on the command line make it: the master's
    // serial number, `slaves` slaves, every module of `modelName` with the
    // switches that model has.
    static void build(SimUnit &unit, const QString &modelName, const QString &masterSerial, int slaves);
    // The simulators' "--slaves" option (default 0), and the count it asks
    // for: nothing, with the message on stderr under `program`'s name, when
    // it is not a whole number from 0 to 99.
    static QCommandLineOption slavesOption();
    static std::optional<int> slavesAsked(const QCommandLineParser &p, const char *program);
    // The simulators' "--delay" option (default 0): how long the unit takes to answer.
    static QCommandLineOption delayOption();
    // The whole number an option asks for, from `lowest` to `highest`; else
    // a message on standard error and nothing.
    static std::optional<int> numberAsked(const QCommandLineParser &p, const char *option, int lowest, int highest,
                                          const char *program);

    // Gives a module the model name and the switches that go with it (states
    // "1", power-up states "0"); the module's other state is kept.
    static void setModel(SimModule &m, const QString &modelName);
    // The switch names a model carries, as its commands spell them.
    static QStringList switchesOf(const QString &modelName);

    // LED state by chain address, as the LED commands left it.
    bool ledOn(int chainAddress) const;
    int ledCommands() const;

private:
    struct Leds
    {
        std::map<int, bool> on;
        int commands = 0;
    };
    SimUnit &unit_;
    std::shared_ptr<Leds> leds_ = std::make_shared<Leds>();
};
