/*
 * Holds the model-name rules. chooseWindow runs an ordered list of substring rules, and
 * demoEntries builds the demo list once. demoEntry looks an entry up by name with a single-model
 * fallback, and networkGate tests for two substrings.
 */
#include "model/ModelTable.h"

#include <initializer_list>

namespace {
// True when any of the names occurs in mn, with letter case counted; an empty list gives false.
bool containsAny(const QString &mn, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (mn.contains(QLatin1String(n), Qt::CaseSensitive))
            return true;
    return false;
}

struct WindowRule
{
    std::initializer_list<const char *> anyOf;
    const char *alsoNeeds; // a second text the name must hold too, or nullptr
    WindowKind window;
};
} // namespace

WindowKind ModelTable::chooseWindow(const QString &mn)
{
    // The rules that name the main control window are kept, although they
    // change nothing, so the order reads as the choice was made.
    static const WindowRule rules[] = {
        {{"USB-1SP8T-71", "USB-1SP8T-517H"}, nullptr, WindowKind::Form2},
        {{"USB-2SP2T-LF"}, nullptr, WindowKind::Form2},
        {{"USB-4SP2T-71", "USB-4SP2T-517H"}, nullptr, WindowKind::Form2},
        {{"USB-SP4T-71", "K2V-1SP4T-71", "K2V-1SP4T-517"}, nullptr, WindowKind::TestForm_1to4},
        {{"USB-1SP16T-92"}, nullptr, WindowKind::Form2},
        {{"K2V"}, "1SP2T", WindowKind::TestForm_1to2},
        {{"USB-2SP4T-71", "USB-2SP4T-92H"}, nullptr, WindowKind::Form2},
    };
    // "K2V-1SP4T-517H" stops at the fourth rule, and "K2V-1SP2T-71VH" reaches the sixth, which
    // needs both "K2V" and "1SP2T". A name that no rule holds falls through to Form2.
    for (const WindowRule &r : rules)
        if (containsAny(mn, r.anyOf) && (!r.alsoNeeds || mn.contains(QLatin1String(r.alsoNeeds))))
            return r.window;
    return WindowKind::Form2;
}

const std::vector<ModelTable::DemoEntry> &ModelTable::demoEntries()
{
    // A plain entry: its name is also the demo model, with zero slaves and DemoAltSP4T not set.
    auto single = [](const char *name) {
        return DemoEntry{QString::fromLatin1(name), WindowKind::Form2, QString::fromLatin1(name), int16_t(0), false};
    };
    // Built on the first call and kept for the life of the program.
    static const std::vector<DemoEntry> entries = {
        {QStringLiteral("Daisy-chain configuration"), WindowKind::Form2, QStringLiteral("USB-4SP2T-517H"), int16_t(24),
         false},
        {QStringLiteral("USB-SP4T-71"), WindowKind::TestForm_1to4, QStringLiteral("USB-SP4T-71"), std::nullopt, false},
        {QStringLiteral("K2V-1SP4T-517H"), WindowKind::TestForm_1to4, QStringLiteral("K2V-1SP4T-517H"), std::nullopt,
         true},
        {QStringLiteral("K2V-1SP2T-71VH"), WindowKind::TestForm_1to2, std::nullopt, std::nullopt, false},
        single("USB-1SP2T-E57"),
        single("wQD-1SP2T-E591"),
        single("USB-2SP2T-LFH"),
        single("USB-4SP2T-517H"),
        single("USB-2SP4T-517H"),
        single("USB-1SP8T-517H"),
        single("USB-1SP4T-264"),
        single("USB-1SP8T-264"),
        single("USB-1SP8T-264SP"),
        single("USB-1SP8T-45"),
        single("USB-1SP16T-92H"),
        single("NXS-1SP2T-E591"),
    };
    return entries;
}

QStringList ModelTable::demoEntryNames()
{
    QStringList names;
    for (const DemoEntry &e : demoEntries())
        names << e.entry;
    return names;
}

ModelTable::DemoEntry ModelTable::demoEntry(const QString &entry)
{
    // Names are compared exactly, and the first entry with that name is returned by value.
    for (const DemoEntry &e : demoEntries())
        if (e.entry == entry)
            return e;
    // Matches what single gives, so an unlisted name behaves as a single-model entry.
    return DemoEntry{entry, WindowKind::Form2, entry, int16_t(0), false};
}

bool ModelTable::networkGate(const QString &modelName)
{
    // "NXS-1SP2T-E591" passes; "nx" in lower case does not.
    return containsAny(modelName, {"QM", "NX"});
}
