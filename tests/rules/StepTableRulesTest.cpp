// The step table, its number reading, the cell rules and the checks before a run.
#include "support/QtPrinting.h"
#include "sequence/CellRules.h"
#include "sequence/SequenceCheck.h"
#include "sequence/SequenceNumber.h"
#include "sequence/StepTable.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>


namespace {

// The unit text for microseconds as the cells hold it: the micro sign followed by 's'.
const QString kMicro = QStringLiteral("\u00B5s");

// The rules themselves are the program's reader's (tests/platform); here:
// which of them each reading of the sequence windows uses.
TEST(SequenceNumber, ReadsByTheSequenceWindowsRules)
{
    // ParseNumber reads the first comma as a decimal point, so "1,5" is 1.5. leading stops at the
    // comma and gives 1.
    EXPECT_EQ(SequenceNumber::ParseNumber(QStringLiteral("1,5")), 1.5) << "the cell rules: first comma a point";
    EXPECT_EQ(SequenceNumber::leading(QStringLiteral("1,5")), 1.0) << "the cycles box: no comma rule";
    // "&O17" is read as octal, 1×8+7 = 15, and in "1D2" the D marks an exponent, 1×10² = 100.
    // Spaces inside a number are skipped, so "1 2" is 12, and text with no digits reads as 0
    // rather than failing.
    EXPECT_EQ(SequenceNumber::ParseNumber(QStringLiteral("&O17")), 15.0);
    EXPECT_EQ(SequenceNumber::leading(QStringLiteral("1D2")), 100.0);
    EXPECT_EQ(SequenceNumber::ParseNumber(QStringLiteral("1 2")), 12.0);
    EXPECT_EQ(SequenceNumber::ParseNumber(QStringLiteral("abc")), 0.0);
    // Only a value beyond a double's range fails; 400 nines is also more than about 1.8e308.
    EXPECT_FALSE(SequenceNumber::ParseNumber(QStringLiteral("1E999"))) << "an overflow fails";
    EXPECT_FALSE(SequenceNumber::ParseNumber(QString(400, u'9')));
    // strict accepts surrounding spaces but fails on inner spaces, letters, empty text and
    // overflow, where ParseNumber would still return a value.
    EXPECT_EQ(SequenceNumber::strict(QStringLiteral(" 2.5 ")), 2.5);
    EXPECT_FALSE(SequenceNumber::strict(QStringLiteral("1 2")));
    EXPECT_FALSE(SequenceNumber::strict(QStringLiteral("abc")));
    EXPECT_FALSE(SequenceNumber::strict(QString()));
    EXPECT_FALSE(SequenceNumber::strict(QStringLiteral("1E999")));
}

// wholeNumberText rounds half away from zero (2.5 to 3, -2.5 to -3) and writes large values in
// full digits, so 1e20 has no exponent.
TEST(SequenceNumber, WholeNumberTextRoundsHalfAwayFromZero)
{
    struct Case
    {
        double value;
        const char *text;
    } cases[] = {{2.5, "3"}, {-2.5, "-3"}, {3.5, "4"}, {0.5, "1"}, {-0.4, "0"}, {1.49, "1"}, {70000, "70000"},
                 {1e20, "100000000000000000000"}};
    for (const Case &c : cases)
        EXPECT_EQ(SequenceNumber::wholeNumberText(c.value), QString::fromLatin1(c.text)) << c.value;
}

TEST(SequenceNumber, IgnoresTheLocale)
{
    // The current locale is saved so it can be restored afterwards, and "C" is used when none is
    // reported.
    const char *old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8") && !std::setlocale(LC_ALL, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no comma-decimal locale installed";
    // Under a comma-decimal locale "1.5" must still read as 1.5, and 1234567 must print with no
    // grouping separators.
    EXPECT_DOUBLE_EQ(*SequenceNumber::ParseNumber(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(SequenceNumber::wholeNumberText(1234567.0), QStringLiteral("1234567"));
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(StepTableLayout, ByModelName)
{
    struct Case
    {
        const char *model;
        int ports;
        const char *headers;
    } cases[] = {
        {"USB-1SP8T-71H", 1, "Step|Com =>|Dwell Time|Time Units"},
        {"USB-SP4T-71", 1, "Step|Com =>|Dwell Time|Time Units"},
        {"USB-1SP16T-92H", 1, "Step|Com =>|Dwell Time|Time Units"},
        {"NXS-1SP2T-58", 1, "Step|Com =>|Dwell Time|Time Units"},
        {"USB-2SP2T-LFH", 2, "Step|Com A =>|Com B =>|Dwell Time|Time Units"},
        {"USB-2SP4T-71", 2, "Step|Com A =>|Com B =>|Dwell Time|Time Units"},
        {"USB-4SP2T-71", 4, "Step|Com A =>|Com B =>|Com C =>|Com D =>|Dwell Time|Time Units"},
        // A model no layout test names gets the four-switch layout.
        {"USB-4SPDT-A18", 4, "Step|Com A =>|Com B =>|Com C =>|Com D =>|Dwell Time|Time Units"},
        {"", 4, "Step|Com A =>|Com B =>|Com C =>|Com D =>|Dwell Time|Time Units"},
    };
    // Each model gives its count of port columns, with the dwell and units columns right after
    // them. A new StepTable always has two rows: the header and step "1", followed by ports+2
    // empty cells.
    for (const Case &c : cases) {
        const auto l = SequenceModels::layoutFor(QString::fromLatin1(c.model));
        EXPECT_EQ(l.portColumns, c.ports) << c.model;
        EXPECT_EQ(l.dwellColumn, c.ports + 1) << c.model;
        EXPECT_EQ(l.unitsColumn, c.ports + 2) << c.model;
        EXPECT_EQ(l.headers.join(u'|'), QString::fromLatin1(c.headers)) << c.model;
        StepTable t(l);
        EXPECT_EQ(t.rows(), 2);
        EXPECT_EQ(t.cols(), c.ports + 3);
        EXPECT_EQ(t.row(1).join(u'|'), QStringLiteral("1") + QString(u'|').repeated(c.ports + 2)) << c.model;
    }
    const auto single = SequenceModels::singleLayout();
    EXPECT_EQ(single.headers.join(u'|'), QStringLiteral("Step|Com =>|Dwell Time|Time Units"));
    EXPECT_EQ(single.unitsColumn, 3);
}

// Trace: four rows with ports 1, 2 and 3 in rows 1 to 3. insertRow(2) adds a blank row there,
// making five rows, and renumber rewrites column 0 by row index, so the old port-2 row moves to
// row 3. removeRow(1) then leaves four rows, with port 3 last.
TEST(StepTable, RowOperations)
{
    StepTable t(SequenceModels::singleLayout());
    t.setRows(4);
    for (int r = 1; r < 4; ++r)
        t.setRow(r, {QString(), QString::number(r), QStringLiteral("10"), QStringLiteral("ms")});
    t.insertRow(2);
    t.renumber();
    EXPECT_EQ(t.rows(), 5);
    EXPECT_EQ(t.row(2).join(u'|'), QStringLiteral("2|||"));
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("2"));
    t.removeRow(1);
    t.renumber();
    EXPECT_EQ(t.rows(), 4);
    EXPECT_EQ(t.cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(t.cell(3, 1), QStringLiteral("3"));
    // Row 0 is the header, and removeRow(0) leaves it in place.
    t.removeRow(0); // the header row stays
    EXPECT_EQ(t.cell(0, 0), QStringLiteral("Step"));
    // An out-of-range cell reads as an empty string rather than failing.
    EXPECT_EQ(t.cell(9, 9), QString());
}

// One typed text through the cell rules.
struct RuleCase
{
    // The expected outcome of one typed text. cell is what the table stores and editor is the text
    // the editor is left showing, which may differ from cell.
    const char *model; // nullptr: the single-switch window
    int column;
    const char *typed;
    const char *cell;
    const char *editor; // the editor's text afterwards
    // pcControl also decides high speed in runRule, so every case is in exactly one of the two
    // modes.
    bool pcControl = false;
    // units and dwell are the row's other cells as they stand before the text is applied.
    const char *units = "";
    const char *dwell = "";
};

// Builds the rule context from a case: a null model means the single-switch window with its own
// layout, and any other model means the chain window with layoutFor's layout.
CellRules::Outcome runRule(const RuleCase &c)
{
    CellRules::Context ctx;
    ctx.window = c.model ? CellRules::Window::Chain : CellRules::Window::Single;
    ctx.modelName = c.model ? QString::fromLatin1(c.model) : QString();
    ctx.layout = c.model ? SequenceModels::layoutFor(ctx.modelName) : SequenceModels::singleLayout();
    ctx.column = c.column;
    ctx.pcControl = c.pcControl;
    ctx.highSpeed = !c.pcControl;
    ctx.unitsCell = QString::fromUtf8(c.units);
    ctx.dwellCell = QString::fromUtf8(c.dwell);
    return CellRules::apply(ctx, QString::fromUtf8(c.typed));
}

// Per family, a port cell keeps only its first usable character and clamps it to the family's
// range. For example, "9" on an SP8T model gives "8", and "0" gives "1", except on the -264 and
// -45 models, which allow 0.
TEST(CellRules, PortCellsByFamily)
{
    const RuleCase cases[] = {
        {"USB-1SP8T-71H", 1, "9", "8", "8"},
        {"USB-1SP8T-71H", 1, "0", "1", "1"},
        {"USB-1SP8T-71H", 1, "x", "8", "8"},
        {"USB-1SP8T-71H", 1, "37", "3", "3"},       // a second character is dropped
        {"USB-1SP8T-264", 1, "0", "0", "0"},
        {"USB-1SP8T-45", 1, "0", "0", "0"},
        {"USB-SP4T-71", 1, "7", "4", "4"},
        {"USB-SP4T-71", 1, "0", "1", "1"},
        {"USB-1SP4T-E591", 1, "0", "0", "0"},
        {"NXS-1SP2T-58", 1, "3", "2", "2"},
        {"USB-2SP2T-LFH", 2, "2", "B2", "B2"},
        {"USB-2SP2T-LFH", 2, "3", "B1", "B1"},
        {"USB-2SP2T-LFH", 1, "a", "A", "a"},        // the editor keeps the small letter
        {"USB-2SP2T-LFH", 1, "a2", "A2", "A2"},
        {"USB-2SP4T-71", 1, "0", "A0", "A0"},
        {"USB-2SP4T-71", 1, "5", "A1", "A1"},
        {"USB-2SP4T-71", 2, "4", "B4", "B4"},
        {"USB-2SP4T-71", 1, "x", "A1", "A1"},       // L and the letter, then L1
        {"USB-2SP4T-71", 1, "A3x", "A3", "A3"},
        {"USB-4SP2T-71", 3, "3", "C1", "C1"},
        {"USB-4SP2T-71", 3, "2", "C2", "C2"},
        {"USB-4SP2T-71", 4, "1", "D1", "D1"},
        {"USB-4SPDT-A18", 2, "2", "B2", "B2"},      // the four-switch rule for a model no rule names
        {"USB-1SP16T-92H", 1, "9", "9", "9"},
        {"USB-1SP16T-92H", 1, "17", "16", "16"},
        {"USB-1SP16T-92H", 1, "123", "12", "12"},
        {"USB-1SP16T-92H", 1, "-1", "0", "0"},
        {"USB-1SP16T-92H", 1, "x", "x", "x"},       // any one character passes
        // The single-switch window: a whole number, at most 4, no lower limit.
        {nullptr, 1, "7", "4", "7"},
        {nullptr, 1, "-2", "-2", "-2"},
        {nullptr, 1, "2,6", "3", "2,6"},
        {nullptr, 1, "3.5", "4", "3.5"},
        {nullptr, 1, "2.5", "3", "2.5"},            // half away from zero
        {nullptr, 1, "-2.5", "-3", "-2.5"},
        {nullptr, 1, "1 2", "4", "1 2"},
    };
    for (const RuleCase &c : cases) {
        const auto o = runRule(c);
        const auto where = QStringLiteral("%1 col %2 typed %3").arg(QLatin1String(c.model ? c.model : "single")).arg(c.column).arg(QString::fromUtf8(c.typed));
        EXPECT_TRUE(o.written) << where.toStdString();
        EXPECT_EQ(o.cell, QString::fromUtf8(c.cell)) << where.toStdString();
        EXPECT_EQ(o.editorText, QString::fromUtf8(c.editor)) << where.toStdString();
    }
}

// A dwell caps at 65535, at 32767 under PC control, and at 32 when the row's unit is "s". It is
// read with ParseNumber and rounded half away from zero, so "1,5" gives 2. The editor keeps the
// typed text.
TEST(CellRules, DwellCells)
{
    const RuleCase cases[] = {
        {"USB-1SP8T-71H", 2, "70000", "65535", "70000"},
        {"USB-1SP8T-71H", 2, "70000", "32767", "70000", true},
        {"USB-1SP8T-71H", 2, "40000", "32767", "40000", true},
        {"USB-1SP8T-71H", 2, "100", "32", "100", false, "s"},
        {"USB-1SP8T-71H", 2, "1,5", "2", "1,5"},
        {"USB-1SP8T-71H", 2, "2.5", "3", "2.5"},
        {"USB-1SP8T-71H", 2, "-2.5", "-3", "-2.5"},  // no lower limit
        {"USB-1SP8T-71H", 2, "abc", "0", "abc"},
        {"USB-1SP8T-71H", 2, "1 2", "12", "1 2"},
        {"USB-1SP8T-71H", 2, "&O17", "15", "&O17"},
        {"USB-1SP8T-71H", 2, "1D2", "100", "1D2"},
        {"USB-4SP2T-71", 5, "70000", "65535", "70000"},
        {nullptr, 2, "70000", "65535", "70000"},
        {nullptr, 2, "33", "32", "33", true, "s"},
    };
    for (const RuleCase &c : cases) {
        const auto o = runRule(c);
        EXPECT_TRUE(o.written) << c.typed;
        EXPECT_EQ(o.cell, QString::fromUtf8(c.cell)) << c.typed;
        EXPECT_EQ(o.editorText, QString::fromUtf8(c.editor)) << c.typed;
    }
}

TEST(CellRules, OverflowFailsAndLeavesTheCell)
{
    // Beyond the range of a double: the run ends without writing.
    for (const char *typed : {"1E999", "9D999"}) {
        const auto o = runRule({"USB-1SP8T-71H", 2, typed, "", typed});
        EXPECT_FALSE(o.written) << typed;
    }
    // In the single window an overflowing port also writes nothing.
    EXPECT_FALSE(runRule({nullptr, 1, "1E999", "", ""}).written);
    // A units rule meeting a dwell that is no number (from a file) writes nothing.
    EXPECT_FALSE(runRule({"USB-1SP8T-71H", 3, "ms", "", "", false, "", "12abc"}).written);
}

// The chain window takes the first small letter m, u or s; anything else becomes micro-seconds,
// and the editor shows that too. The single window allows micro-seconds but not ms in high-speed
// mode, and ms but not micro-seconds under PC control, where an unknown letter defaults to ms.
TEST(CellRules, UnitsCells)
{
    const RuleCase cases[] = {
        // The chain window, whatever the mode.
        {"USB-1SP8T-71H", 3, "m", "ms", "m"},
        {"USB-1SP8T-71H", 3, "u", "\u00B5s", "u"},
        {"USB-1SP8T-71H", 3, "s", "s", "s"},
        {"USB-1SP8T-71H", 3, "x", "\u00B5s", "\u00B5s"},   // the default also sets the unit editor
        {"USB-1SP8T-71H", 3, "Ms", "\u00B5s", "\u00B5s"},  // only the small letters count here
        {"USB-1SP8T-71H", 3, "s", "s", "s", true},
        // The single window by mode.
        {nullptr, 3, "ms", "\u00B5s", "\u00B5s"},
        {nullptr, 3, "u", "\u00B5s", "u"},
        {nullptr, 3, "\u00B5s", "ms", "ms", true},
        {nullptr, 3, "s", "s", "s", true},
        {nullptr, 3, "q", "ms", "ms", true},
    };
    for (const RuleCase &c : cases) {
        const auto o = runRule(c);
        EXPECT_TRUE(o.written) << c.typed;
        EXPECT_EQ(o.cell, QString::fromUtf8(c.cell)) << c.typed;
        EXPECT_EQ(o.editorText, QString::fromUtf8(c.editor)) << c.typed;
    }
    // Choosing "s" caps the row's dwell at 32.
    const auto o = runRule({"USB-1SP8T-71H", 3, "s", "s", "s", false, "", "100"});
    // Choosing "s" on a row whose dwell is 100 returns a new dwell of "32" for that row, while
    // "ms" returns no dwell change at all.
    ASSERT_TRUE(o.dwellCell);
    EXPECT_EQ(*o.dwellCell, QStringLiteral("32"));
    EXPECT_FALSE(runRule({"USB-1SP8T-71H", 3, "ms", "ms", "ms", false, "", "100"}).dwellCell);
    // comboText is set when a default replaces the typed text: micro-seconds for the chain window,
    // ms for the single window under PC control.
    EXPECT_EQ(*runRule({"USB-1SP8T-71H", 3, "x", "", ""}).comboText, kMicro);
    EXPECT_EQ(*runRule({nullptr, 3, "q", "", "", true}).comboText, QStringLiteral("ms"));
}

TEST(CellRules, EmptyTextEmptiesTheCell)
{
    const auto o = runRule({"USB-1SP8T-71H", 1, "", "", ""});
    // Empty text is still a write, and it clears the cell.
    EXPECT_TRUE(o.written);
    EXPECT_EQ(o.cell, QString());
}

// Only the first character counts, in either case, so "Mx" is ms. Text that starts with no unit
// letter comes back unchanged, and empty text stays empty.
TEST(CellRules, UnitLetterRule)
{
    struct Case
    {
        const char *typed, *unit;
    } cases[] = {{"m", "ms"}, {"M", "ms"}, {"Mx", "ms"}, {"s", "s"}, {"S", "s"}, {"u", "\u00B5s"}, {"U", "\u00B5s"}, {"x", "x"}, {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(CellRules::unitLetterRule(QString::fromUtf8(c.typed)), QString::fromUtf8(c.unit)) << c.typed;
}

// An empty model name gives the single-window layout. The table gets the header plus one step row
// for each list given, with each list placed after the step column.
StepTable tableOf(const QString &model, std::initializer_list<QStringList> rows)
{
    StepTable t(model.isEmpty() ? SequenceModels::singleLayout() : SequenceModels::layoutFor(model));
    t.setRows(int(rows.size()) + 1);
    int r = 1;
    for (const QStringList &row : rows)
        t.setRow(r++, QStringList{QString::number(r - 1)} + row);
    return t;
}

TEST(Validation, MessagesWordForWord)
{
    using W = CellRules::Window;
    const QString m = QStringLiteral("USB-1SP8T-71H");
    // The boxes are the cycles text and three ticks. Ticking neither of the last two means no mode
    // is ticked, as the final case shows.
    SequenceCheck::Boxes boxes{QStringLiteral("3"), false, true, false};
    {
        // A blank second row is removed and the run goes on.
        StepTable t = tableOf(m, {{"1", "10", "ms"}, {"", "", ""}});
        // validate returns nothing when the run may go on, and otherwise the exact message to
        // show. It edits the table in place.
        EXPECT_FALSE(SequenceCheck::validate(W::Chain, t, boxes));
        EXPECT_EQ(t.rows(), 2);
    }
    {
        StepTable t = tableOf(m, {{"", "", ""}});
        EXPECT_EQ(SequenceCheck::validate(W::Chain, t, boxes).value_or(""), QStringLiteral("Step #1 is not completed"));
    }
    for (const char *cycles : {"", "0", "65536", "abc", "9E999"}) {
        StepTable t = tableOf(m, {{"1", "10", "ms"}, {"", "", ""}});
        SequenceCheck::Boxes b{QString::fromLatin1(cycles), false, true, false};
        // Empty, zero, 65536, non-numeric and overflowing cycles are all refused. Ticking
        // continuous skips the cycles check for the same table.
        EXPECT_EQ(SequenceCheck::validate(W::Chain, t, b).value_or(""), QStringLiteral("Ilegal No of cycles")) << cycles;
        EXPECT_EQ(t.rows(), 2) << "a refused run has still removed the blank last row";
        b.continuous = true;
        EXPECT_FALSE(SequenceCheck::validate(W::Chain, t, b)) << cycles;
    }
    {
        StepTable t = tableOf(QStringLiteral("USB-2SP2T-LFH"), {{"A1", "B1", "10", "ms"}, {"A2", "", "10", "ms"}, {"A1", "B1", "1", "s"}});
        // Step 2 lacks its B port. Step 3 is complete, so it is not the blank last row and is not
        // dropped, and the check stops at step 2.
        EXPECT_EQ(SequenceCheck::validate(W::Chain, t, boxes).value_or(""), QStringLiteral("Step #2 is not completed"));
    }
    {
        // The single window drops a last row without a port whatever else it holds.
        StepTable t = tableOf(QString(), {{"1", "10", "ms"}, {"", "10", "ms"}});
        EXPECT_FALSE(SequenceCheck::validate(W::Single, t, boxes));
        EXPECT_EQ(t.rows(), 2);
        StepTable only = tableOf(QString(), {{"", "10", "ms"}});
        EXPECT_EQ(SequenceCheck::validate(W::Single, only, boxes).value_or(""), QStringLiteral("Step #1 is not completed"));
        // With neither mode ticked the steps are not looked at.
        SequenceCheck::Boxes none{QStringLiteral("1"), false, false, false};
        EXPECT_FALSE(SequenceCheck::validate(W::Single, only, none));
    }
}

TEST(Validation, ValuesFromOutsideAreCheckedBeforeTheUnitSeesThem)
{
    using W = CellRules::Window;
    struct Case
    {
        const char *model; // empty: the single window
        QStringList row;
        const char *message; // empty: accepted
    } cases[] = {
        {"USB-1SP8T-71H", {"3", "65535", "ms"}, ""},
        {"USB-1SP8T-71H", {"3", "0", "\u00B5s"}, ""},
        {"USB-1SP8T-71H", {"3", "-5", "ms"}, "Step #1 has an illegal dwell time"},   // would be stored as 65531
        {"USB-1SP8T-71H", {"3", "65536", "ms"}, "Step #1 has an illegal dwell time"},
        {"USB-1SP8T-71H", {"3", "12abc", "ms"}, "Step #1 has an illegal dwell time"},
        {"USB-1SP8T-71H", {"3", "10", "h"}, "Step #1 has an illegal time unit"},
        {"USB-1SP8T-71H", {"9", "10", "ms"}, "Step #1 has an illegal port"},
        {"USB-1SP8T-71H", {"0", "10", "ms"}, "Step #1 has an illegal port"},
        {"USB-1SP16T-92H", {"16", "10", "ms"}, ""},
        {"USB-1SP16T-92H", {"17", "10", "ms"}, "Step #1 has an illegal port"},
        {"USB-1SP16T-92H", {"x", "10", "ms"}, "Step #1 has an illegal port"},
        {"USB-2SP2T-LFH", {"A2", "B1", "10", "ms"}, ""},
        {"USB-2SP2T-LFH", {"B2", "B1", "10", "ms"}, "Step #1 has an illegal port"},
        {"", {"4", "65535", "ms"}, ""},
        {"", {"5", "10", "ms"}, "Step #1 has an illegal port"},
        {"", {"-2", "10", "ms"}, "Step #1 has an illegal port"},
        {"", {"99999", "10", "ms"}, "Step #1 has an illegal port"},
        {"", {"1", "1E999", "ms"}, "Step #1 has an illegal dwell time"},
    };
    for (const Case &c : cases) {
        const QString model = QString::fromLatin1(c.model);
        StepTable t = tableOf(model, {c.row});
        // checkValues returns the message for the first bad value, or nothing. It checks each port
        // against the model's range, each dwell as a whole number from 0 to 65535, and each unit
        // against the known unit texts.
        const auto got = SequenceCheck::checkValues(model.isEmpty() ? W::Single : W::Chain, model, t);
        EXPECT_EQ(got.value_or(QString()), QString::fromLatin1(c.message)) << c.model << " " << c.row.join(u'|').toStdString();
    }
    // The mode-dependent caps are not applied again: 40000 ms passes in any mode.
    StepTable t = tableOf(QStringLiteral("USB-1SP8T-71H"), {{"1", "40000", "ms"}, {"2", "40000", "s"}});
    EXPECT_FALSE(SequenceCheck::checkValues(W::Chain, QStringLiteral("USB-1SP8T-71H"), t));
}

TEST(Conversions, RoundHalfToEven)
{
    // cycles rounds half to even (2.5 to 2, 3.5 to 4), unlike the half-away-from-zero rounding of
    // wholeNumberText, and accepts at most 65535.
    EXPECT_EQ(SequenceCheck::cycles(QStringLiteral("2.5")).value_or(-1), 2);
    EXPECT_EQ(SequenceCheck::cycles(QStringLiteral("3.5")).value_or(-1), 4);
    EXPECT_EQ(SequenceCheck::cycles(QStringLiteral("65535")).value_or(-1), 65535);
    EXPECT_FALSE(SequenceCheck::cycles(QStringLiteral("65536")));
    EXPECT_FALSE(SequenceCheck::cycles(QStringLiteral("9E999")));
    EXPECT_EQ(*SequenceCheck::singlePort(QStringLiteral("2.5")), 2);
    EXPECT_FALSE(SequenceCheck::singlePort(QStringLiteral("40000")));
    EXPECT_EQ(SequenceCheck::dwellMs(QStringLiteral("2.5"), QStringLiteral("ms")), 2);
    EXPECT_EQ(SequenceCheck::dwellMs(QStringLiteral("2"), QStringLiteral("s")), 2000);
    EXPECT_EQ(SequenceCheck::dwellMs(QStringLiteral("7"), kMicro), 7); // "µs" counts as ms
    // A dwell in "s" is multiplied by 1000, so 65535 s gives 65535000. An overflowing dwell gives
    // 0 rather than failing.
    EXPECT_EQ(SequenceCheck::dwellMs(QStringLiteral("65535"), QStringLiteral("s")), 65535000);
    EXPECT_EQ(SequenceCheck::dwellMs(QStringLiteral("1E999"), QStringLiteral("s")), 0);
    // direction maps the two ticks to 0, 1 or 2, and 2 needs both ticked.
    EXPECT_EQ(SequenceCheck::direction(false, false), 0);
    EXPECT_EQ(SequenceCheck::direction(true, false), 1);
    EXPECT_EQ(SequenceCheck::direction(true, true), 2);
    EXPECT_EQ(SequenceCheck::unitLetter(kMicro), QStringLiteral("U"));
    EXPECT_EQ(SequenceCheck::unitLetter(QStringLiteral("ms")), QStringLiteral("M"));
    EXPECT_EQ(SequenceCheck::unitLetter(QStringLiteral("s")), QStringLiteral("S"));
    // An unknown unit text falls back to "U", the letter of micro-seconds.
    EXPECT_EQ(SequenceCheck::unitLetter(QStringLiteral("h")), QStringLiteral("U"));
}

TEST(SequenceModelsCommands, RunAndPlayTablesDiffer)
{
    using K = SequenceModels::CellCommand::Kind;
    struct Case
    {
        const char *model, *cell;
        K run;
        const char *runCommand;
        K play;
        const char *playCommand;
    } cases[] = {
        {"USB-4SP2T-71", "A1", K::Send, ":SP2T:A:State:1", K::Send, ":SP2T:A:State:1"},
        {"USB-4SP2T-71", "", K::Nothing, "", K::Nothing, ""},
        {"USB-4SP2T-71", "D3", K::Send, ":SP2T:D:State:3", K::Nothing, ""}, // the play checks the limits
        {"USB-1SP16T-92H", "12", K::Send, ":SP16T:State:12", K::Send, ":SP16T:State:12"},
        {"USB-1SP8T-71H", "12", K::Reject, "", K::Send, ":SP8T:State:2"},
        {"USB-1SP8T-71H", "5", K::Send, ":SP8T:State:5", K::Send, ":SP8T:State:5"},
        {"NXS-1SP2T-58", "0", K::Send, ":SP2T:State:0", K::Send, ":SP2T:State:0"},
        {"USB-SP4T-71", "4", K::Send, ":SP4T:State:4", K::Send, ":SP4T:State:4"},
        {"USB-2SP2T-LFH", "B2", K::Send, ":SP2T:B:State:2", K::Send, ":SP2T:B:State:2"},
        {"USB-2SP4T-71", "B4", K::Send, ":SP4T:B:State:4", K::Send, ":SP4T:B:State:4"},
        // Lettered SP4T cells without the "-71" suffix take the lettered command too.
        {"USB-2SP4T-92H", "A3", K::Send, ":SP4T:A:State:3", K::Send, ":SP4T:A:State:3"},
        {"USB-2SP2T-DCH", "A1", K::Nothing, "", K::Nothing, ""},
        {"USB-4SPDT-A18", "A1", K::Nothing, "", K::Nothing, ""},
    };
    // runCommand and playCommand can differ for the same cell. For example, "12" on USB-1SP8T-71H
    // is rejected by runCommand, yet playCommand sends ":SP8T:State:2"; an empty cell sends
    // nothing. Models with no command rule give Nothing in both tables.
    for (const Case &c : cases) {
        const QString m = QString::fromLatin1(c.model), cell = QString::fromLatin1(c.cell);
        const auto r = SequenceModels::runCommand(m, cell);
        const auto p = SequenceModels::playCommand(m, cell);
        EXPECT_EQ(r.kind, c.run) << c.model << " " << c.cell;
        EXPECT_EQ(r.command, QString::fromLatin1(c.runCommand)) << c.model << " " << c.cell;
        EXPECT_EQ(p.kind, c.play) << c.model << " " << c.cell;
        EXPECT_EQ(p.command, QString::fromLatin1(c.playCommand)) << c.model << " " << c.cell;
    }
    // rowSelectLimit gives each model's fixed value, and models of the same family share it, as
    // the two 2055 cases show.
    EXPECT_EQ(SequenceModels::rowSelectLimit(QStringLiteral("USB-1SP8T-71H")), 2055);
    EXPECT_EQ(SequenceModels::rowSelectLimit(QStringLiteral("NXS-1SP2T-58")), 2055);
    EXPECT_EQ(SequenceModels::rowSelectLimit(QStringLiteral("USB-2SP2T-DCH")), 1700);
    EXPECT_EQ(SequenceModels::rowSelectLimit(QStringLiteral("USB-4SP2T-517")), 1250);
}

} // namespace
