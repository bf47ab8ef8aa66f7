#pragma once

#include "model/WindowKind.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// What the program knows by a unit's model name. Model names are matched
// here and nowhere else: the start window's choice of control window, the
// demo entries, the USB network-settings gate. Every test is case-sensitive.
class ModelTable
{
public:
    // The control window a unit's model name selects; the first rule that
    // matches decides, any other model gets the main control window.
    static WindowKind chooseWindow(const QString &modelName);

    // One entry of the start window's demo list and what choosing it writes
    // into the program state (a value left empty stays as it was).
    struct DemoEntry
    {
        QString entry;
        WindowKind window;
        std::optional<QString> demoModel;
        std::optional<int16_t> demoSlaves;
        bool altSP4T = false; // sets DemoAltSP4T
    };
    // The demo entries in the order of the list.
    static const std::vector<DemoEntry> &demoEntries();
    static QStringList demoEntryNames();
    // The entry of that name; the plain single-model entry for a name the list does not hold.
    static DemoEntry demoEntry(const QString &entry);

    // Units whose model name holds "QM" or "NX" keep network settings that
    // can be read and stored over USB.
    static bool networkGate(const QString &modelName);
};
