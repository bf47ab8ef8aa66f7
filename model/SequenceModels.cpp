/*
 * Decides everything a sequence window does per model by case-sensitive substring tests on the
 * model name: the table layout, the port-cell rules, the commands that run and play send, the
 * row-select width and the recalled headers. The order of the tests carries meaning, because
 * "2SP4T" contains "SP4T" and "1SP8T-264" contains "1SP8T". So each family test either comes
 * before the broader one or excludes the longer name. runCommand rejects cells of the wrong
 * length, while playCommand skips cells out of range.
 */
#include "model/SequenceModels.h"

namespace {

bool has(const QString &name, const char *part) { return name.contains(QLatin1String(part), Qt::CaseSensitive); }

QStringList headersFor(int portColumns)
{
    // e.g. 2 port columns give "Step", "Com A =>", "Com B =>", "Dwell Time", "Time Units".
    QStringList h{QStringLiteral("Step")};
    if (portColumns == 1)
        h << QStringLiteral("Com =>");
    else
        for (int i = 0; i < portColumns; ++i)
            h << QStringLiteral("Com %1 =>").arg(QChar(u'A' + i));
    h << QStringLiteral("Dwell Time") << QStringLiteral("Time Units");
    return h;
}

SequenceModels::Layout layoutWith(int portColumns)
{
    SequenceModels::Layout l;
    l.portColumns = portColumns;
    // Column 0 is "Step", so the port columns are 1..portColumns and the dwell and units columns
    // follow, e.g. 4 ports give dwell 5 and units 6.
    l.dwellColumn = portColumns + 1;
    l.unitsColumn = portColumns + 2;
    l.headers = headersFor(portColumns);
    return l;
}

int portColumnsFor(const QString &m)
{
    // "2SP4T" is excluded here because it also contains "SP4T" and has two port columns.
    if ((has(m, "SP4T") && !has(m, "2SP4T")) || has(m, "1SP8T") || has(m, "1SP16T"))
        return 1;
    if (has(m, "1SP2T"))
        return 1;
    if (has(m, "2SP2T") || has(m, "2SP4T"))
        return 2;
    // "4SP2T", and every model no test names.
    return 4;
}

using Rule = SequenceModels::PortRule;

Rule lettered(const char *letters, char lo, char hi)
{
    return {Rule::Kind::Lettered, QString::fromLatin1(letters), QChar(lo), QChar(hi)};
}
Rule single(char lo, char hi) { return {Rule::Kind::Single, QString(), QChar(lo), QChar(hi)}; }

// Compares UTF-16 code units, so '0'..'4' keeps digit order.
bool inRange(QChar c, QChar lo, QChar hi) { return c >= lo && c <= hi; }

// Letter and digit of a lettered cell: the first and the last character.
SequenceModels::CellCommand send(const QString &command)
{
    return {SequenceModels::CellCommand::Kind::Send, command};
}
// Shared results returned by value for an empty or skipped cell (Nothing) and a refused one
// (Reject).
const SequenceModels::CellCommand kNothing{SequenceModels::CellCommand::Kind::Nothing, QString()};
const SequenceModels::CellCommand kReject{SequenceModels::CellCommand::Kind::Reject, QString()};

// Models with two lettered SP4T switches all take the lettered command, with
// or without the "-71" suffix: their cells are lettered.
bool letteredSp4t(const QString &m) { return has(m, "2SP4T"); }

} // namespace

SequenceModels::Layout SequenceModels::singleLayout() { return layoutWith(1); }

SequenceModels::Layout SequenceModels::layoutFor(const QString &modelName) { return layoutWith(portColumnsFor(modelName)); }

std::vector<SequenceModels::PortRule> SequenceModels::portRules(const QString &m)
{
    std::vector<PortRule> rules;
    // These tests are not exclusive, so one name can collect more than one rule. portCellValid
    // uses only the first.
    if (has(m, "2SP4T"))
        rules.push_back(lettered("AB", '0', '4'));
    if (has(m, "2SP2T"))
        rules.push_back(lettered("AB", '1', '2'));
    if (has(m, "4SP2T"))
        rules.push_back(lettered("ABCD", '1', '2'));
    // "1SP8T-264" and "-45" also contain "1SP8T". They are moved to the 0..8 rule that allows
    // Disconnect.
    if (has(m, "1SP8T") && !has(m, "1SP8T-264") && !has(m, "1SP8T-45"))
        rules.push_back(single('1', '8'));
    if (has(m, "1SP8T-264") || has(m, "1SP8T-45"))
        rules.push_back(single('0', '8'));
    if (has(m, "SP4T") && !has(m, "2SP4T") && !has(m, "1SP4T-E591"))
        rules.push_back(single('1', '4'));
    if (has(m, "1SP4T-E591"))
        rules.push_back(single('0', '4'));
    if (has(m, "1SP2T"))
        rules.push_back(single('0', '2'));
    if (has(m, "1SP16T"))
        rules.push_back({Rule::Kind::TwoCharacter, QString(), QChar(u'0'), QChar(u'9')});
    if (rules.empty())
        rules.push_back(lettered("ABCD", '1', '2'));
    return rules;
}

bool SequenceModels::portCellValid(const QString &modelName, int column, const QString &cell)
{
    const PortRule r = portRules(modelName).front();
    switch (r.kind) {
    case PortRule::Kind::Lettered:
        // `column` is 1-based into `letters`, e.g. for 2SP4T column 2 takes "B0".."B4" and refuses
        // "A3".
        return column >= 1 && column <= r.letters.size() && cell.size() == 2 && cell[0] == r.letters[column - 1] &&
               inRange(cell[1], r.lo, r.hi);
    case PortRule::Kind::Single:
        return cell.size() == 1 && inRange(cell[0], r.lo, r.hi);
    case PortRule::Kind::TwoCharacter: {
        if (cell.isEmpty() || cell.size() > 2)
            return false;
        int v = 0;
        for (QChar c : cell) {
            if (!inRange(c, u'0', u'9'))
                return false;
            // Builds the decimal value, e.g. "16" is 16 and valid, "07" is 7, and "17" fails
            // below.
            v = v * 10 + c.digitValue();
        }
        return v <= 16;
    }
    }
    return false;
}

SequenceModels::CellCommand SequenceModels::runCommand(const QString &m, const QString &cell)
{
    const auto lettered = [&](const char *head) {
        if (cell.isEmpty())
            return kNothing;
        if (cell.size() != 2)
            return kReject;
        // e.g. "B3" sends ":SP4T:B:State:3", an empty cell sends nothing, and "B" is rejected.
        return send(QLatin1String(head) + cell.front() + QStringLiteral(":State:") + cell.back());
    };
    // Only the length is checked, not the digit, e.g. "5" on a 1SP8T model sends ":SP8T:State:5".
    const auto one = [&](const char *head) { return cell.size() == 1 ? send(QLatin1String(head) + cell) : kReject; };
    // Lettered SP4T is tested before the plain "SP4T" test, which would also match it.
    if (letteredSp4t(m))
        return lettered(":SP4T:");
    if (has(m, "1SP8T"))
        return one(":SP8T:State:");
    if (has(m, "SP4T"))
        return one(":SP4T:State:");
    if (has(m, "1SP2T"))
        return one(":SP2T:State:");
    if (has(m, "1SP16T-92"))
        return cell.size() <= 2 ? send(QStringLiteral(":SP16T:State:") + cell) : kReject;
    if (has(m, "2SP2T-LF") || has(m, "4SP2T-71"))
        return lettered(":SP2T:");
    // e.g. a "4SP2T" name without "-71" matches none of the above.
    return kNothing;
}

SequenceModels::CellCommand SequenceModels::playCommand(const QString &m, const QString &cell)
{
    if (cell.isEmpty())
        return kNothing;
    // Only the first and last characters are read, so a one-character cell uses the same character
    // as both letter and digit.
    const QChar letter = cell.front();
    const QChar digit = cell.back();
    const auto letteredIf = [&](const char *head, QChar lastLetter, QChar lo, QChar hi) {
        if (inRange(letter, u'A', lastLetter) && inRange(digit, lo, hi))
            return send(QLatin1String(head) + letter + QStringLiteral(":State:") + digit);
        return kNothing;
    };
    const auto digitIf = [&](const char *head, QChar lo, QChar hi) {
        return inRange(digit, lo, hi) ? send(QLatin1String(head) + digit) : kNothing;
    };
    if (letteredSp4t(m))
        return letteredIf(":SP4T:", u'B', u'0', u'4');
    // Digit families read only the last character, e.g. "8" sends ":SP8T:State:8" and "9" is
    // skipped.
    if (has(m, "1SP8T"))
        return digitIf(":SP8T:State:", u'1', u'8');
    if (has(m, "SP4T"))
        return digitIf(":SP4T:State:", u'1', u'4');
    if (has(m, "1SP2T"))
        return digitIf(":SP2T:State:", u'0', u'2');
    // The 16-position model plays its row as the run does, within its positions.
    if (has(m, "1SP16T-92"))
        return portCellValid(m, 1, cell) ? send(QStringLiteral(":SP16T:State:") + cell) : kNothing;
    if (has(m, "2SP2T-LF"))
        return letteredIf(":SP2T:", u'B', u'1', u'2');
    if (has(m, "4SP2T-71"))
        return letteredIf(":SP2T:", u'D', u'1', u'2');
    return kNothing;
}

int SequenceModels::rowSelectLimit(const QString &modelName)
{
    switch (portColumnsFor(modelName)) {
    // One column gives 2055, two give 1700, and four or any unnamed model give 1250.
    case 1: return kSingleRowSelectLimit;
    case 2: return 1700;
    default: return 1250;
    }
}

std::optional<QStringList> SequenceModels::recallHeaders(const QString &m)
{
    // These tests differ from the layout tests, e.g. a "2SP4T" name without "-71" gets nullopt
    // here and the recalled row keeps its text.
    if (has(m, "1SP8T") || has(m, "1SP16T") || (has(m, "SP4T") && !has(m, "2SP4T")))
        return headersFor(1);
    if (has(m, "1SP2T"))
        return headersFor(1);
    if (has(m, "2SP2T-LF") || has(m, "2SP4T-71"))
        return headersFor(2);
    if (has(m, "4SP2T-71"))
        return headersFor(4);
    return std::nullopt;
}
