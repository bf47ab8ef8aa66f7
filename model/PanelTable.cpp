/*
 * Holds one row for each switch panel of the main window and the text those panels send and show.
 * panels() builds the rows once from small builders: two-button SP2T halves, single switches with
 * a Disconnect button, and the HVS row with lettered states. The other static functions all take a
 * row. They turn a button index into the value sent, wrap it in a set command or a state query,
 * turn a reply into the state label's text, and read the lit button back from that label.
 * statePrefix() is the one shared piece of text among them.
 */
#include "model/PanelTable.h"

#include "model/CommandLanguage.h"
#include "platform/Numbers.h"

namespace {

// Captions "from" to "to" in decimal, both ends included; empty when from > to.
QStringList numbered(int from, int to)
{
    QStringList out;
    for (int i = from; i <= to; ++i)
        out << QString::number(i);
    return out;
}

// A Disconnect caption at index 0 and then 1..ports, so a button's index equals its port number,
// e.g. 4 gives "Disconnect","1","2","3","4".
QStringList withDisconnect(int ports) { return QStringList{QStringLiteral("Disconnect")} + numbered(1, ports); }

PowerUpRow powerUp(const char *button, const char *caption, const char *frame, const char *list, const char *save,
                   int ports, PowerUpDisconnect d, const char *keyword)
{
    return {button, QString::fromLatin1(caption), frame, list, save, ports, d, QString::fromLatin1(keyword)};
}

// An SP2T half has only the captions "1" and "2" and no Disconnect, so it sends index + 1. Its
// title label is also its selector label.
PanelRow sp2tHalf(int16_t n, const char *frame, const char *title, const char *titleText, const char *buttons,
                  const char *result, const char *state, PowerUpRow pu)
{
    return {n, frame, title, QString::fromLatin1(titleText), title, buttons, numbered(1, 2), {}, {},
            PanelValue::IndexPlusOne, result, state, 1, 1, PanelHighlight::LastCharacter, false, std::move(pu)};
}

// The selector is the panel's own title label. `hidden` lists button indexes hidden at design,
// e.g. {0} hides the Disconnect button.
PanelRow single(int16_t n, const char *frame, const char *title, const char *titleText, const char *buttons,
                int ports, const char *result, const char *state, int replyChars, int highlightChars,
                PowerUpRow pu, std::vector<int> hidden = {})
{
    return {n, frame, title, QString::fromLatin1(titleText), title, buttons, withDisconnect(ports), {},
            std::move(hidden), PanelValue::Index, result, state, replyChars, highlightChars,
            PanelHighlight::Number, false, std::move(pu)};
}

// The HVS row takes its selector from Label333, the title label of panel 55. Its lettered buttons
// 5..11 are hidden at design, it lights no button, and its read-back shows the bare state.
PanelRow hvs()
{
    const QStringList captions = {
        QStringLiteral("0: Disconnect"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4"), QStringLiteral("A: 1,2-3"), QStringLiteral("B: 2,1-4"), QStringLiteral("C: 3,1-4"),
        QStringLiteral("D: 4,2-3"), QStringLiteral("E: 1-4"), QStringLiteral("F: 2-3"), QStringLiteral("G: 1-4,2-3"),
    };
    const QStringList tips = {
        QStringLiteral("State:0 Disconnect"), QStringLiteral("State:1 COM-1"), QStringLiteral("State:2 COM-2"),
        QStringLiteral("State:3 COM-3"), QStringLiteral("State:4 COM-4"), QStringLiteral("StateA: COM-1 and 2-3"),
        QStringLiteral("StateB: COM-2 and 1-4"), QStringLiteral("StateC: COM-3 and 1-4"),
        QStringLiteral("StateD: COM-4 and 2-3"), QStringLiteral("StateE: 1-4"), QStringLiteral("StateF: 2-3"),
        QStringLiteral("StateG: 1-4 and 2-3"),
    };
    return {56, "Frame18", "Label51", QStringLiteral("HVS - SP4T"), "Label333", "Command145", captions, tips,
            {5, 6, 7, 8, 9, 10, 11}, PanelValue::IndexOrLetter, "Label55", "Label58", 1, 1, PanelHighlight::None,
            true,
            powerUp("Command42", "On Power up", "Frame19", "List12", "Command41", 0, PowerUpDisconnect::Fixed,
                    "State")};
}

} // namespace

// Built once and returned by reference. The state labels get it prepended and highlighted() strips
// it, so both use the same text.
const QString &PanelTable::statePrefix()
{
    static const QString p = QStringLiteral("COM -> ");
    return p;
}

// A function-local static is built on the first call and lives to program exit. Pointers from
// find() into it therefore stay valid.
const std::vector<PanelRow> &PanelTable::panels()
{
    using D = PowerUpDisconnect;
    static const std::vector<PanelRow> rows = {
        sp2tHalf(1, "Frame1", "Label8", "SP2T:A", "Command10", "Label7", "Label6",
                 powerUp("Command34", "On-P-Up", "Frame14", "List8", "Command33", 2, D::Never, "State")),
        sp2tHalf(2, "Frame1", "Label9", "SP2T:B", "Command11", "Label10", "Label11",
                 powerUp("Command36", "On-P-Up", "Frame15", "List9", "Command35", 2, D::Never, "State2")),
        sp2tHalf(3, "Frame2", "Label14", "SP2T:C", "Command12", "Label15", "Label16",
                 powerUp("Command38", "On-P-Up", "Frame16", "List10", "Command37", 2, D::Never, "State3")),
        sp2tHalf(4, "Frame2", "Label19", "SP2T:D", "Command13", "Label20", "Label21",
                 powerUp("Command40", "On-P-Up", "Frame17", "List11", "Command39", 2, D::Never, "State4")),
        single(5, "Frame3", "Label3", "SP8T", "Command14", 8, "Label24", "Label25", 1, 1,
               powerUp("Command21", "On Power up", "Frame8", "List2", "Command22", 8, D::WhenButtonShown, "State"),
               {0}),
        single(6, "Frame4", "Label31", "SP4T:A", "Command17", 4, "Label34", "Label28", 1, 1,
               powerUp("Command23", "On Power up", "Frame9", "List3", "Command24", 4, D::WhenButtonShown, "State")),
        single(7, "Frame4", "Label30", "SP4T:B", "Command16", 4, "Label35", "Label36", 1, 1,
               powerUp("Command26", "On Power up", "Frame10", "List4", "Command25", 4, D::WhenButtonShown, "State2")),
        single(8, "Frame5", "Label40", "SP16T", "Command18", 16, "Label43", "Label39", 2, 2,
               powerUp("Command30", "On Power up", "Frame12", "List6", "Command29", 16, D::WhenButtonShown, "State")),
        single(9, "Frame6", "Label44", "SP2T", "Command19", 2, "Label46", "Label47", 2, 1,
               powerUp("Command31", "On-P-Up", "Frame13", "List7", "Command32", 2, D::WhenButtonShown, "State")),
        single(55, "Frame7", "Label333", "SP4T", "Command144", 4, "Label54", "Label50", 1, 1,
               powerUp("Command27", "On Power up", "Frame11", "List5", "Command28", 4, D::WhenButtonShown, "State")),
        hvs(),
    };
    return rows;
}

// Linear search in table order; the first row with that number wins.
const PanelRow *PanelTable::find(int number)
{
    for (const PanelRow &p : panels())
        if (p.number == number)
            return &p;
    return nullptr;
}

QString PanelTable::valueSent(const PanelRow &p, int index)
{
    // e.g. index 1 sends "2" on an SP2T half and "1" on a Disconnect panel, and index 7 on HVS
    // sends "C".
    switch (p.value) {
    case PanelValue::IndexPlusOne:
        return QString::number(index + 1);
    case PanelValue::Index:
        return QString::number(index);
    case PanelValue::IndexOrLetter:
        // Indexes 5..11 stand for the combined states "A".."G" (the character code is the index plus 60).
        return index <= 4 ? QString::number(index) : QString(QChar(char16_t(index + 60)));
    }
    // Only reached for a value outside the three enumerators.
    return QString();
}

QString PanelTable::setCommand(int chainAddress, const QString &selector, const QString &value)
{
    // e.g. selector "SP4T:A" and value "3" give ":SP4T:A:State:3", which
    // CommandLanguage::addressed then combines with the chain address.
    return CommandLanguage::addressed(chainAddress, QStringLiteral(":") + selector + QStringLiteral(":State:") + value);
}

QString PanelTable::stateQuery(int chainAddress, const QString &selector)
{
    return CommandLanguage::addressed(chainAddress, QStringLiteral(":") + selector + QStringLiteral(":State?"));
}

QString PanelTable::stateAfterClick(const PanelRow &p, const QString &reply)
{
    // The number of characters kept comes from the row, e.g. 2 for SP16T so that "12" shows in
    // full.
    return statePrefix() + CommandLanguage::valueFrom5th(reply, p.replyChars);
}

QString PanelTable::stateAfterReadBack(const PanelRow &p, const QString &reply)
{
    // The bare read-back always takes one character, whatever replyChars says.
    if (p.bareReadBack)
        return CommandLanguage::valueFrom5th(reply, 1);
    return stateAfterClick(p, reply);
}

QString PanelTable::demoStateAfterClick(const PanelRow &p, int index)
{
    // The HVS panel shows the button's index as a number, also for the lettered buttons.
    if (p.value == PanelValue::IndexOrLetter)
        return statePrefix() + QString::number(index);
    // e.g. index 1 on an SP2T half gives "COM -> 2", and index 3 on an SP4T panel gives "COM ->
    // 3".
    return statePrefix() + valueSent(p, index);
}

std::optional<int> PanelTable::highlighted(const PanelRow &p, const QString &label)
{
    // The stripped value only decides whether anything was read. The cases below read the end of
    // the whole label, so label.right(2) on "COM -> 5" is " 5", with the prefix's blank.
    const QString value = label.startsWith(statePrefix()) ? label.mid(statePrefix().size()) : label;
    if (value.isEmpty())
        return std::nullopt; // no state was read: nothing is lit
    switch (p.highlight) {
    case PanelHighlight::LastCharacter: {
        // The last character of the whole label, e.g. "COM -> 2" lights button 1.
        const QChar last = label.back();
        if (last == u'1')
            return 0;
        if (last == u'2')
            return 1;
        return std::nullopt;
    }
    case PanelHighlight::Number: {
        // The decimal digits of the label's end; a letter or a blank alone
        // reads as 0 (Disconnect).
        Numbers::Rules digits;
        digits.digitsOnly = true;
        const double index = Numbers::read(label.right(p.highlightChars), digits).value;
        // The negated comparison also turns away a NaN. e.g. SP16T has 17 captions, so "12" lights
        // index 12 and "17" lights nothing.
        if (!(index < double(p.captions.size())))
            return std::nullopt;
        return int(index);
    }
    case PanelHighlight::None:
        return std::nullopt;
    }
    return std::nullopt;
}
