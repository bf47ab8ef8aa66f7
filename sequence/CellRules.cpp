/*
 * Decides what a typed cell text becomes. apply() picks a role from the window and the column
 * (units, dwell, whole number or port) and returns an Outcome: whether the text was written, the
 * cell value, the editor's text, and, when needed, new text for the unit combo or a capped dwell
 * cell. Port cells run the model's rules through PortRun, which rewrites the editor text in place
 * and runs again on each rewrite. Units and dwell rules read each other's cells from the Context,
 * so a change to one can also correct the other.
 */
#include "sequence/CellRules.h"

#include "platform/Ansi.h"
#include "sequence/SequenceNumber.h"

namespace {

using Rule = SequenceModels::PortRule;

const QString kMs = QStringLiteral("ms");
const QString kS = QStringLiteral("s");

// The comparison is case-sensitive, unlike unitLetterRule, which lowers the first letter before it
// compares.
bool startsWith(const QString &s, char16_t c) { return !s.isEmpty() && s.front() == QChar(c); }

// One run of the port rules of the chain window on the editor's text T. Setting
// T runs the rules again, nested, on the new text; each run yields its own V,
// and the outermost V is the one the cell keeps.
class PortRun
{
public:
    PortRun(const std::vector<Rule> &rules, int column, QString &T) : rules_(rules), column_(column), T_(T) {}

    // E is the uppercase text as it was when this run began, and it stays so while rules rewrite
    // T_. Each rule that applies replaces V, so the last one in the list decides the value
    // returned.
    QString run(int depth = 0)
    {
        const QString E = Ansi::toUpper(T_);
        QString V = T_;
        for (const Rule &r : rules_) {
            switch (r.kind) {
            case Rule::Kind::Lettered:
                if (column_ < 1 || column_ > r.letters.size())
                    continue;
                // Column 1 takes the rule's first letter; columns beyond the letters skip the
                // rule.
                V = lettered(r, r.letters[column_ - 1], E, depth);
                break;
            case Rule::Kind::Single:
                V = single(r, E, depth);
                break;
            case Rule::Kind::TwoCharacter:
                V = twoCharacter(E, depth);
                break;
            }
        }
        return V;
    }

private:
    // T_ refers to the caller's text, so each correction reaches apply's editorText.
    void set(const QString &t, int depth)
    {
        T_ = t;
        // Every correction yields a text the rules leave alone, so the nesting
        // ends; the bound only guards against a rule table that would not.
        if (depth < 8)
            run(depth + 1);
    }

    QString lettered(const Rule &r, QChar L, const QString &E, int depth)
    {
        // With one character, a number within the rule's digit range gets the letter put in front:
        // for letter 'A' and range 1 to 8, a typed 3 becomes "A3". Any other text that does not
        // already start with the letter becomes "A1".
        if (T_.size() == 1) {
            const double n = SequenceNumber::leading(E).value_or(0);
            const double lo = r.lo.digitValue(), hi = r.hi.digitValue();
            if (n >= lo && n <= hi)
                set(QString(L) + E, depth);
            else if (E.isEmpty() || E.front() != L)
                set(QString(L) + QStringLiteral("1"), depth);
        }
        // The checks read T_ again after each nested run. For example, "B9" with letter 'A' and
        // range 1 to 8 first becomes "B1", then "A1".
        if (T_.size() == 2) {
            if (T_.back() < r.lo || T_.back() > r.hi)
                set(T_.left(1) + QStringLiteral("1"), depth);
            if (T_.front() != L)
                set(QString(L) + T_.back(), depth);
        }
        if (T_.size() > 2)
            set(T_.left(2), depth);
        return Ansi::toUpper(T_);
    }

    QString single(const Rule &r, const QString &E, int depth)
    {
        // A single character outside lo to hi, compared as characters, is clamped to the nearest
        // bound. A longer text is cut to its first character.
        if (T_.size() == 1 && !E.isEmpty()) {
            if (E.front() < r.lo)
                set(QString(r.lo), depth);
            else if (E.front() > r.hi)
                set(QString(r.hi), depth);
        }
        if (T_.size() > 1)
            set(T_.left(1), depth);
        return T_;
    }

    QString twoCharacter(const QString &E, int depth)
    {
        if (T_.size() == 2) {
            // These are string comparisons, not numeric ones: "20" and "99" compare above "16" and
            // become "16", while "09" compares below it and stays.
            if (QString::compare(E, QStringLiteral("0"), Qt::CaseSensitive) < 0)
                set(QStringLiteral("0"), depth);
            else if (QString::compare(E, QStringLiteral("16"), Qt::CaseSensitive) > 0)
                set(QStringLiteral("16"), depth);
        }
        if (T_.size() > 2)
            set(T_.left(2), depth);
        return T_;
    }

    const std::vector<Rule> &rules_;
    int column_;
    QString &T_;
};

} // namespace

const QString &CellRules::micro()
{
    static const QString m = QStringLiteral("\u00B5s");
    return m;
}

QString CellRules::unitLetterRule(const QString &text)
{
    QString t = text;
    // The tests run in turn on the rewritten text. For example, "Sec" becomes "s", and "ms" stays
    // "ms", because its first letter is then not 's'.
    if (!t.isEmpty() && t.front().toLower() == u'u')
        t = micro();
    if (!t.isEmpty() && t.front().toLower() == u'm')
        t = kMs;
    if (!t.isEmpty() && t.front().toLower() == u's')
        t = kS;
    return t;
}

CellRules::Outcome CellRules::apply(const Context &c, const QString &text)
{
    Outcome out;
    out.editorText = text;
    // Empty text is accepted as written without running any rule.
    if (text.isEmpty()) {
        out.written = true;
        return out;
    }
    const SequenceModels::Layout &l = c.layout;
    enum class Role { Port, Dwell, Units, Whole } role;
    // The Single window has fixed columns 1 to 4. In the other windows the units column is tested
    // first, so it wins even if it lies within the port range.
    if (c.window == Window::Single)
        role = c.column == 1 ? Role::Port : c.column == 2 ? Role::Dwell : c.column == 3 ? Role::Units : Role::Whole;
    else if (c.column == l.unitsColumn)
        role = Role::Units;
    else if (c.column >= 1 && c.column <= l.portColumns)
        role = Role::Port;
    else if (c.column == l.dwellColumn)
        role = Role::Dwell;
    else
        role = Role::Whole;

    switch (role) {
    case Role::Units:
        out.written = unitsRule(c, text, out);
        return out;
    case Role::Dwell:
        if (auto v = dwellRule(c, text)) {
            out.cell = *v;
            out.written = true;
        }
        return out;
    case Role::Whole:
        if (auto n = SequenceNumber::ParseNumber(text)) {
            out.cell = SequenceNumber::wholeNumberText(*n);
            out.written = true;
        }
        return out;
    case Role::Port:
        break;
    }
    if (c.window == Window::Single) {
        // A whole number, at most 4, no lower limit; the editor keeps the typed text.
        const auto n = SequenceNumber::ParseNumber(text);
        if (!n)
            return out;
        QString v = SequenceNumber::wholeNumberText(*n);
        // A whole number above 4 is capped; for example, 7 becomes "4".
        if (SequenceNumber::ParseNumber(v).value_or(0) > 4)
            v = QStringLiteral("4");
        out.cell = v;
        out.written = true;
        return out;
    }
    // T is a copy the port rules may rewrite, and the editor is given that corrected text.
    QString T = text;
    out.cell = portRules(c, T);
    out.editorText = T;
    out.written = true;
    return out;
}

QString CellRules::portRules(const Context &c, QString &T)
{
    const std::vector<Rule> rules = SequenceModels::portRules(c.modelName);
    PortRun run(rules, c.column, T);
    return run.run();
}

std::optional<QString> CellRules::dwellRule(const Context &c, const QString &T)
{
    const auto n = SequenceNumber::ParseNumber(T);
    if (!n)
        return std::nullopt;
    QString v = SequenceNumber::wholeNumberText(*n);
    auto value = [&] { return SequenceNumber::ParseNumber(v).value_or(0); };
    // The caps apply in turn, each on the value as capped so far. For example, 40000 in ms under
    // PC control passes the 65535 cap and then becomes "32767"; 40 with seconds becomes "32".
    if (c.unitsCell == kS && value() > 32)
        v = QStringLiteral("32");
    if (value() > 65535)
        v = QStringLiteral("65535");
    if (c.pcControl && value() > 32767)
        v = QStringLiteral("32767");
    return v;
}

bool CellRules::unitsRule(const Context &c, const QString &T, Outcome &out)
{
    QString U = T;
    // Setting the unit editor's text runs its letter rule and copies the result
    // into the cell editor, which runs these rules again on that text.
    auto setCombo = [&](const QString &unit) {
        out.comboText = unit;
        out.editorText = unitLetterRule(unit);
    };
    // In the Chain window any unit other than ms, s or µs becomes µs, and the combo is set to
    // match.
    if (c.window == Window::Chain) {
        if (startsWith(U, u'u'))
            U = micro();
        if (startsWith(U, u'm'))
            U = kMs;
        if (startsWith(U, u's'))
            U = kS;
        if (U != kMs && U != micro() && U != kS) {
            U = micro();
            setCombo(micro());
        }
    } else if (c.highSpeed) {
        if (startsWith(U, u'u'))
            U = micro();
        if (U != micro()) {
            setCombo(micro());
            U = micro();
        }
    } else if (c.pcControl) {
        if (startsWith(U, u'm'))
            U = kMs;
        if (startsWith(U, u's'))
            U = kS;
        if (U != kS && U != kMs) {
            U = kMs;
            setCombo(kMs);
        }
    }
    if (!c.dwellCell.isEmpty()) {
        const auto d = SequenceNumber::strict(c.dwellCell);
        // A dwell cell that does not parse strictly refuses the unit change.
        if (!d)
            return false;
        // With seconds the dwell is capped at 32, the same cap dwellRule applies.
        if (*d > 32 && U == kS)
            out.dwellCell = QStringLiteral("32");
    }
    out.cell = U;
    return true;
}
