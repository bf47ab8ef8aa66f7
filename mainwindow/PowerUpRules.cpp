/*
 * Builds the power-up query and save commands for a chain address, lists the states the editor
 * offers, and maps replies to the item to tick and to the outcome of a save. Item order ties
 * preselect and saveValue together: for the Fixed kind the four COM states then Disconnect,
 * otherwise ports 1 to portItems, then Disconnect when offered.
 */
#include "mainwindow/PowerUpRules.h"

#include "model/CommandLanguage.h"
#include "platform/Numbers.h"

QString PowerUpRules::probeCommand(int chainAddress)
{
    return CommandLanguage::addressed(chainAddress, QStringLiteral(":ONPOWERUP:STATE?"));
}

QString PowerUpRules::getCommand(int chainAddress, const PowerUpRow &s)
{
    return CommandLanguage::addressed(chainAddress, QStringLiteral(":ONPOWERUP:") + s.keyword + QStringLiteral("?"));
}

QString PowerUpRules::saveCommand(int chainAddress, const PowerUpRow &s, const QString &value)
{
    return CommandLanguage::addressed(chainAddress,
                                      QStringLiteral(":ONPOWERUP:") + s.keyword + QStringLiteral(":") + value);
}

// A reply the command language calls illegal means the module takes no power-up state, so the
// editor's button is hidden.
bool PowerUpRules::probeHidesEditor(const QString &reply) { return CommandLanguage::isIllegalReply(reply); }

const QStringList &PowerUpRules::hvsItems()
{
    static const QStringList items = {QStringLiteral("SW->COM-1"), QStringLiteral("SW->COM-2"),
                                      QStringLiteral("SW->COM-3"), QStringLiteral("SW->COM-4"),
                                      QStringLiteral("Disconnect")};
    return items;
}

QStringList PowerUpRules::items(const PowerUpRow &s, bool disconnectButtonShown)
{
    if (s.disconnect == PowerUpDisconnect::Fixed)
        return hvsItems();
    QStringList out;
    for (int n = 1; n <= s.portItems; ++n)
        out << QStringLiteral("Switch -> Port ") + QString::number(n);
    if (s.disconnect == PowerUpDisconnect::WhenButtonShown && disconnectButtonShown)
        out << QStringLiteral("Disconnect");
    return out;
}

std::optional<int> PowerUpRules::preselect(const PowerUpRow &s, int itemCount, bool answered, const QString &reply)
{
    if (!answered)
        return std::nullopt;
    const QString value = CommandLanguage::valueFrom5th(reply);
    if (s.disconnect == PowerUpDisconnect::Fixed) {
        // The state is compared whole and exactly; the letter states have no item.
        static const QStringList states = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                           QStringLiteral("4"), QStringLiteral("0")};
        const int k = int(states.indexOf(value));
        return k < 0 ? std::nullopt : std::optional<int>(k);
    }
    // The decimal number that the value's leading characters spell, blanks
    // ignored wherever they stand ("1 6" is 16, "00003" is 3); a value without
    // one is no state at all (a refusal or a garbled reply).
    Numbers::Rules digits;
    digits.digitsOnly = true;
    const Numbers::Reading read = Numbers::read(value, digits);
    if (!read.found)
        return std::nullopt;
    const double number = read.value;
    // With portItems 4, "3" ticks item 2; "0" ticks item 4, the trailing Disconnect, only when the
    // list holds five items, that is when Disconnect was offered.
    if (number >= 1 && number <= s.portItems)
        return int(number) - 1;
    if (number == 0 && itemCount == s.portItems + 1)
        return s.portItems;
    return std::nullopt;
}

std::optional<int> PowerUpRules::demoPreselect(int itemCount)
{
    // The demo ticks the third item, or nothing in a list of two items or fewer.
    return itemCount > 2 ? std::optional<int>(2) : std::nullopt;
}

QString PowerUpRules::saveValue(const PowerUpRow &s, int ticked)
{
    if (s.disconnect == PowerUpDisconnect::Fixed)
        return ticked >= 0 && ticked <= 3 ? QString::number(ticked + 1) : QStringLiteral("0");
    // Port item i sends i+1; the Disconnect item or no tick sends 0, so with portItems 8 a tick on
    // item 8 sends "0".
    return ticked >= 0 && ticked < s.portItems ? QString::number(ticked + 1) : QStringLiteral("0");
}

bool PowerUpRules::saved(bool answered, const QString &reply)
{
    if (!answered)
        return false;
    QString value = CommandLanguage::valueFrom5th(reply);
    // Trailing CR and LF are stripped so "1\r\n" counts as saved; any other value, or an
    // unanswered ask, is a failure.
    while (value.endsWith(u'\r') || value.endsWith(u'\n'))
        value.chop(1);
    return value == QLatin1String("1");
}

const QString &PowerUpRules::savedMessage()
{
    static const QString m = QStringLiteral("Saved !");
    return m;
}

const QString &PowerUpRules::failedMessage()
{
    static const QString m = QStringLiteral("Failed to Saved !");
    return m;
}
