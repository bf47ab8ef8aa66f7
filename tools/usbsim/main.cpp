// switchcontrol_usbsim: the program itself, with its windows and event loop as
// they are, on a simulated USB bus that holds the simulated unit (a chain, if
// asked) and its boot loader, for trying by hand what only USB does (the
// chain over USB, the firmware update). It prints every command the unit
// receives. No network is touched unless the user starts an Ethernet link.

#include "app/App.h"
#include "sim/SimBootLoader.h"
#include "sim/SimChain.h"
#include "sim/SimConsole.h"
#include "support/SimRig.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include <cstdio>
#include <cstring>

namespace {
// True when the command line asks for the help text (before any "--").
bool asksForHelp(int argc, char **argv)
{
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i)
        for (const char *help : {"-h", "--help", "-?", "--help-all"})
            if (std::strcmp(argv[i], help) == 0)
                return true;
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Runs the program with the simulated unit on a simulated USB bus.\n"
        "Prints every command the unit receives: a text command as its text,\n"
        "any other report as its opcode and its bytes in hex."));
    p.addHelpOption();
    const SimModule defaults;
    p.addOptions({
        {QStringLiteral("model"), QStringLiteral("Model name of the unit (the master of a chain)."), QStringLiteral("name"),
         defaults.modelName},
        {QStringLiteral("serial"), QStringLiteral("Serial number of the unit."), QStringLiteral("number"),
         defaults.serialNumber},
        SimChain::slavesOption(),
        SimChain::delayOption(),
        {QStringLiteral("slave-models"),
         QStringLiteral("Model names of the slaves, comma-separated, from chain address 1 on (the rest keep --model)."),
         QStringLiteral("names")},
        {QStringLiteral("firmware-text"), QStringLiteral("The unit's firmware text."), QStringLiteral("text")},
        {QStringLiteral("id-byte"), QStringLiteral("The ID byte of the unit's firmware (122: the external updater)."),
         QStringLiteral("n"), QStringLiteral("0")},
        {QStringLiteral("times"),
         QStringLiteral("Print before each command the time it arrived (ms on the monotonic clock, to the µs) and its "
                        "report's opcode (-1 over Ethernet).")},
    });
    // The help needs no display: it is printed before the windows' application exists.
    if (asksForHelp(argc, argv)) {
        QCoreApplication core(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("switchcontrol_usbsim"));
        p.process(core); // prints the help and ends the program
        return 0;
    }
    QApplication qapp(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("switchcontrol_usbsim"));
    p.process(qapp);
    const bool times = p.isSet(QStringLiteral("times"));
    const std::optional<int> asked = SimChain::slavesAsked(p, "switchcontrol_usbsim");
    if (!asked)
        return 2;
    const int slaves = *asked;

    const std::optional<int> idByte = SimChain::numberAsked(p, "id-byte", 0, 255, "switchcontrol_usbsim");
    const std::optional<int> delay = SimChain::numberAsked(p, "delay", 0, 10000, "switchcontrol_usbsim");
    if (!idByte || !delay)
        return 2;

    SimRig rig;
    SimUnit &unit = rig.unit;
    SimChain::build(unit, p.value(QStringLiteral("model")), p.value(QStringLiteral("serial")), slaves);
    if (p.isSet(QStringLiteral("slave-models"))) {
        const QStringList models = p.value(QStringLiteral("slave-models")).split(u',', Qt::SkipEmptyParts);
        if (models.size() > slaves) {
            std::fprintf(stderr, "switchcontrol_usbsim: --slave-models names more slaves than --slaves gives\n");
            return 2;
        }
        auto l = unit.lock();
        for (qsizetype i = 0; i < models.size(); ++i)
            SimChain::setModel(unit.modules[size_t(i) + 1], models[i].trimmed());
    }
    {
        auto l = unit.lock();
        unit.idByte = *idByte;
        unit.knobs.delayMs = *delay;
    }
    if (p.isSet(QStringLiteral("firmware-text"))) {
        auto l = unit.lock();
        unit.master().firmwareText = p.value(QStringLiteral("firmware-text"));
    }
    FakeHidBackend::Device &device = rig.plugUsb();
    SimBootLoader loader(rig.hid, unit, device);

    size_t shownRecords = 0;
    QTimer printer;
    int shownRuns = 0;
    QObject::connect(&printer, &QTimer::timeout, &qapp, [&] {
        SimConsole::printReceived(unit, false, times);
        loader.settle();
        if (loader.records.size() != shownRecords) {
            shownRecords = loader.records.size();
            std::printf("boot loader: %zu records so far\n", shownRecords);
            std::fflush(stdout);
        }
        if (loader.firmwareRuns != shownRuns) {
            shownRuns = loader.firmwareRuns;
            auto l = unit.lock();
            std::printf("boot loader: upload done, the unit runs its new firmware %s (number %d, \":Firmware?\" %s)\n",
                        unit.firmwareId.constData(), unit.firmwareNumber,
                        unit.master().firmwareText.toLocal8Bit().constData());
            std::fflush(stdout);
        }
    });
    printer.start(100);

    App::instance().start();
    return qapp.exec();
}
