/*
 * Formats and parses the lines of the chain's module list and turns the slave-count reply into a
 * module count. demoModel and demoSerial invent the list's entries in demo mode.
 */
#include "model/ChainList.h"

QString ChainList::line(int chainAddress, const QString &modelName, const QString &serialNumber)
{
    // Two spaces, the address as two zero-padded digits, four spaces, the model padded to 16
    // characters, two spaces, then the serial: line(3, "AB", "S") gives "  03    AB", 14 spaces,
    // then "  S".
    return QStringLiteral("  ") + QStringLiteral("%1").arg(chainAddress, 2, 10, QLatin1Char('0')) +
           QStringLiteral("    ") + modelName.leftJustified(16, u' ') + QStringLiteral("  ") + serialNumber;
}

QString ChainList::addressText(const QString &line) { return line.trimmed().left(2); }

// Reads the digits at the start of the first two trimmed characters and stops at a non-digit, so
// "7x" gives 7 and a line with no leading digit gives 0.
int ChainList::chainAddress(const QString &line)
{
    int value = 0;
    for (QChar c : addressText(line)) {
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

ChainList::ModuleCount ChainList::modulesFrom(bool answered, const QString &reply)
{
    // No answer lists no module and is not flagged unreadable.
    if (!answered)
        return {0, false};
    const QString t = reply.trimmed();
    bool digits = !t.isEmpty();
    for (QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    // A reply that is empty or holds any non-digit counts as the master alone and is flagged
    // unreadable.
    if (!digits)
        return {1, true};
    // Leading zeros aside, more than two digits is above the clamp anyway.
    QString significant = t;
    while (significant.size() > 1 && significant.front() == u'0')
        significant.remove(0, 1);
    const int slaves = significant.size() > 2 ? kMostSlaves : significant.toInt();
    // The master is added to the slaves, so "03" gives 4 modules.
    return {slaves + 1, false};
}

const QString &ChainList::unreadableCountMessage()
{
    static const QString m =
        QStringLiteral("The number of slave modules could not be read - only the master is listed");
    return m;
}

QString ChainList::demoModel(int n, const QString &model)
{
    if (n == 0)
        return model;
    // Addresses 1 to 29 cycle through six models by n % 6; any other address except 0 gets the
    // 16-way model.
    if (n < 1 || n > 29)
        return QStringLiteral("USB-1SP16T-92H");
    switch (n % 6) {
    case 1: return QStringLiteral("USB-1SP8T-517H");
    case 2: return QStringLiteral("USB-2SP2T-LFH");
    case 3: return QStringLiteral("USB-1SP16T-92H");
    case 4: return QStringLiteral("NXS-1SP2T-E591");
    case 5: return QStringLiteral("USB-2SP4T-517H");
    default: return QStringLiteral("USB-4SP2T-517H");
    }
}

// "12345" followed by the address in four digits: address 7 gives "123450007".
QString ChainList::demoSerial(int n) { return QStringLiteral("12345") + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
