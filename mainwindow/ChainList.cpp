/*
 * Formats and parses the fixed-width lines of the chain list, turns the master's slave-count
 * answer into a number of lines, and supplies the demo chain's models and serials.
 */
#include "mainwindow/ChainList.h"

#include "platform/Numbers.h"

QString ChainList::line(int chainAddress, const QString &modelName, const QString &serialNumber)
{
    // Example: address 3, model "M" and serial "S" give two spaces, "03", four spaces, "M" and 15
    // spaces, two spaces, then "S".
    return QStringLiteral("  ") + QStringLiteral("%1").arg(chainAddress, 2, 10, QLatin1Char('0')) +
           QStringLiteral("    ") + modelName.leftJustified(16, u' ') + QStringLiteral("  ") + serialNumber;
}

QString ChainList::addressText(const QString &line) { return line.trimmed().left(2); }

int ChainList::chainAddress(const QString &line)
{
    Numbers::Rules digits;
    digits.digitsOnly = true;
    // "03" reads as 3, and "7x" as 7.
    return int(Numbers::read(addressText(line), digits).value); // two characters: 0..99
}

ChainList::ModuleCount ChainList::modulesFrom(bool answered, const QString &reply)
{
    if (!answered)
        return {0, false};
    Numbers::Rules wholeDigits;
    wholeDigits.digitsOnly = true;
    wholeDigits.whole = true;
    const Numbers::Reading n = Numbers::read(reply, wholeDigits);
    // Answered but not a whole number: the master alone is listed, and the caller is told to show
    // the message.
    if (!n.found)
        return {1, true};
    // Example: a reply of 150 gives 100 lines (master and 99 slaves); a reply of 2 gives 3.
    const int slaves = n.value > kMostSlaves ? kMostSlaves : int(n.value); // an overflow is above the clamp too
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
    // A negative address or one above 29 gets the fallback model. Remainder 0 is reached at 6, 12,
    // 18 and 24.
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

// Address 7 gives "123450007".
QString ChainList::demoSerial(int n) { return QStringLiteral("12345") + QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); }
