/*
 * Sets up a simulated daisy chain on a SimUnit: the constructor sizes the unit's module list,
 * gives each module its model, switches and serial number, and adds a text handler for the LED
 * commands; build does the same for the command-line simulators with one model everywhere. LED
 * state lives in a shared Leds object that the handler and the ledOn and ledCommands readers all
 * reach, each under the unit's lock. The static option helpers read "--slaves" and "--delay" and
 * turn an out-of-range value into a message on stderr.
 */
#include "sim/SimChain.h"

#include <QCommandLineParser>

#include <cstdio>

SimChain::SimChain(SimUnit &unit, const QStringList &models, const QString &serialBase) : unit_(unit)
{
    auto l = unit.lock();
    // At least one module is kept, so an empty model list still leaves a master, though one with
    // no model set; the resize also drops modules beyond the list.
    unit.modules.resize(size_t(std::max<qsizetype>(1, models.size())));
    for (qsizetype i = 0; i < models.size(); ++i) {
        SimModule &m = unit.modules[size_t(i)];
        setModel(m, models[i]);
        // The chain address is padded to four digits: base "1160528" and i = 3 give "11605280003".
        m.serialNumber = serialBase + QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    }
    // The lambda holds the shared_ptr by value, so the Leds object lives as long as the handler
    // does, even after this SimChain is gone.
    unit.addTextHandler([leds = leds_](SimUnit &, int module, const QString &c) -> std::optional<QString> {
        if (c.compare(QLatin1String(":led:1"), Qt::CaseInsensitive) == 0 ||
            c.compare(QLatin1String(":led:0"), Qt::CaseInsensitive) == 0) {
            // The command's last character decides the state, so ":LED:1" turns on the LED of the
            // module at that chain address.
            leds->on[module] = c.endsWith(u'1');
            ++leds->commands;
            return QStringLiteral("1");
        }
        return std::nullopt;
    });
}

QStringList SimChain::switchesOf(const QString &model)
{
    // The configuration code is the part after the family prefix.
    const QString code = model.section(u'-', 1, 1);
    if (code == QLatin1String("2SP2T"))
        return {QStringLiteral("SP2T:A"), QStringLiteral("SP2T:B")};
    if (code == QLatin1String("4SP2T"))
        return {QStringLiteral("SP2T:A"), QStringLiteral("SP2T:B"), QStringLiteral("SP2T:C"), QStringLiteral("SP2T:D")};
    if (code == QLatin1String("2SP4T"))
        return {QStringLiteral("SP4T:A"), QStringLiteral("SP4T:B")};
    if (code == QLatin1String("1SP8T"))
        return {QStringLiteral("SP8T")};
    if (code == QLatin1String("1SP16T"))
        return {QStringLiteral("SP16T")};
    if (code == QLatin1String("1SP2T"))
        return {QStringLiteral("SP2T")};
    if (code == QLatin1String("1SP4T") || code == QLatin1String("SP4T"))
        return {QStringLiteral("SP4T")};
    return {};
}

void SimChain::setModel(SimModule &m, const QString &modelName)
{
    m.modelName = modelName;
    // Clearing first keeps a model change from leaving the old model's switches behind.
    m.switchStates.clear();
    m.powerUpStates.clear();
    const QStringList switches = switchesOf(modelName);
    for (qsizetype i = 0; i < switches.size(); ++i) {
        m.switchStates[switches[i]] = QStringLiteral("1");
        // Power-up states are keyed by position from 1, in the order switchesOf lists the
        // switches, not by switch name.
        m.powerUpStates[int(i) + 1] = QStringLiteral("0");
    }
}

bool SimChain::ledOn(int chainAddress) const
{
    auto l = unit_.lock();
    auto it = leds_->on.find(chainAddress);
    // A chain address that never got an LED command reads as off.
    return it != leds_->on.end() && it->second;
}

int SimChain::ledCommands() const
{
    auto l = unit_.lock();
    return leds_->commands;
}

void SimChain::build(SimUnit &unit, const QString &modelName, const QString &masterSerial, int slaves)
{
    auto l = unit.lock();
    unit.master().serialNumber = masterSerial;
    unit.addSlaves(slaves);
    // The master and every slave get the same model.
    for (SimModule &m : unit.modules)
        setModel(m, modelName);
}

QCommandLineOption SimChain::slavesOption()
{
    return {QStringLiteral("slaves"), QStringLiteral("Slaves behind the master, 0 to 99, of the same model."),
            QStringLiteral("n"), QStringLiteral("0")};
}

std::optional<int> SimChain::slavesAsked(const QCommandLineParser &p, const char *program)
{
    return numberAsked(p, "slaves", 0, 99, program);
}

QCommandLineOption SimChain::delayOption()
{
    return {QStringLiteral("delay"), QStringLiteral("Milliseconds the unit takes to answer, 0 to 10000, on every link."),
            QStringLiteral("ms"), QStringLiteral("0")};
}

std::optional<int> SimChain::numberAsked(const QCommandLineParser &p, const char *option, int lowest, int highest,
                                         const char *program)
{
    bool ok = false;
    const int n = p.value(QString::fromLatin1(option)).toInt(&ok);
    // A value that is not a number fails toInt, and one in the wrong range fails the bounds, so
    // "--slaves 100" prints the message and yields nullopt.
    if (!ok || n < lowest || n > highest) {
        std::fprintf(stderr, "%s: --%s wants a number from %d to %d\n", program, option, lowest, highest);
        return std::nullopt;
    }
    return n;
}
