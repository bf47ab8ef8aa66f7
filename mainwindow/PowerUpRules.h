#pragma once

#include "model/PanelTable.h"

#include <QString>
#include <QStringList>

#include <optional>

// The power-up editor of a switch panel: the commands, the items of its list,
// which item a reply ticks and which value a tick saves.
class PowerUpRules
{
public:
    // ":NN:ONPOWERUP:STATE?": asked for every panel shown, whatever its switch.
    static QString probeCommand(int chainAddress);
    // ":NN:ONPOWERUP:<keyword>?" and ":NN:ONPOWERUP:<keyword>:<value>".
    static QString getCommand(int chainAddress, const PowerUpRow &s);
    static QString saveCommand(int chainAddress, const PowerUpRow &s, const QString &value);

    // A reply naming the command unsupported ("legal" anywhere, as written) hides the editor.
    static bool probeHidesEditor(const QString &reply);

    // The list's items: "Switch -> Port 1".. N, then "Disconnect" where the
    // panel's Disconnect button is shown; the HVS list's five fixed items.
    static QStringList items(const PowerUpRow &s, bool disconnectButtonShown);
    static const QStringList &hvsItems();

    // The item the reply to the get command ticks; nothing for a failed or
    // unreadable reply, or a state the list has no item for.
    static std::optional<int> preselect(const PowerUpRow &s, int itemCount, bool answered, const QString &reply);
    // The item ticked in demo mode (the third one, where the list has it).
    static std::optional<int> demoPreselect(int itemCount);
    // The value "Save" sends for the ticked item (nothing ticked: -1).
    static QString saveValue(const PowerUpRow &s, int tickedIndex);
    // "Saved !" only for an answered reply whose value is exactly "1" (line ends dropped).
    static bool saved(bool answered, const QString &reply);
    static const QString &savedMessage();
    static const QString &failedMessage();
};
