#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The eleven switch panels of the main control window, one row each: the
// controls a panel is made of, what its buttons send, how much of a reply its
// state label shows, which button its state lights, and its power-up editor.
// The window builds every panel from its row; nothing about a panel is
// written anywhere else.

// What a state button sends for its index.
enum class PanelValue {
    IndexPlusOne,  // SP2T halves: button 0 sends "1", button 1 sends "2"
    Index,         // button 0 is Disconnect ("0"), button n sends "n"
    IndexOrLetter, // HVS: 0..4 as numbers, 5..11 the letters "A".."G"
};

// How the state label's text chooses the green button.
enum class PanelHighlight {
    LastCharacter, // SP2T halves: last character "1" lights button 0, "2" button 1
    Number,        // the position read from the label's end lights the button of that index
    None,          // the HVS panel lights nothing
};

// When a power-up list ends in a "Disconnect" item.
enum class PowerUpDisconnect {
    Never,
    WhenButtonShown, // when the panel's Disconnect button (index 0) is visible at the opening
    Fixed,           // the HVS list: five fixed items, "Disconnect" last
};

struct PowerUpRow
{
    const char *button;  // opens and closes the frame
    QString caption;
    const char *frame;
    const char *list;
    const char *save;
    int portItems;       // "Switch -> Port 1" .. N; 0 for the fixed HVS list
    PowerUpDisconnect disconnect;
    QString keyword;     // the word after ":ONPOWERUP:" in the get and save commands
};

struct PanelRow
{
    int16_t number;            // the panel number of read-back and probe: 1..9, 55, 56
    const char *frame;         // the frame the panel stands in (two panels share Frame1, Frame2, Frame4)
    const char *titleLabel;
    QString title;
    const char *selectorLabel; // the label whose caption is the switch name sent (its own title, but Label333 for HVS)
    const char *buttons;       // the state-button array; elements are named buttons + "_" + index
    QStringList captions;      // by index
    QStringList toolTips;      // by index; empty where the buttons carry none
    std::vector<int> hidden;   // indexes hidden at design
    PanelValue value;
    const char *resultLabel;
    const char *stateLabel;
    int replyChars;            // characters of the reply, from the fifth on, shown after "COM -> "
    int highlightChars;        // characters at the label's end that name the lit button
    PanelHighlight highlight;
    bool bareReadBack;         // a read-back shows the state without "COM -> " (HVS)
    PowerUpRow powerUp;
};

class PanelTable
{
public:
    static const std::vector<PanelRow> &panels();
    // The row of a panel number; nullptr for a number not in the table.
    static const PanelRow *find(int number);

    // The text the state button `index` sends ("1", "0", "12", "C").
    static QString valueSent(const PanelRow &p, int index);
    // prefix + selector + ":State:" + value, and prefix + selector + ":State?".
    static QString setCommand(int chainAddress, const QString &selector, const QString &value);
    static QString stateQuery(int chainAddress, const QString &selector);
    // The state label after a click's read-back ("COM -> " and the panel's characters of the value).
    static QString stateAfterClick(const PanelRow &p, const QString &reply);
    // The state label after a read-back of the module selection (the HVS panel shows the bare state).
    static QString stateAfterReadBack(const PanelRow &p, const QString &reply);
    // The state label in demo mode after a click on `index`.
    static QString demoStateAfterClick(const PanelRow &p, int index);
    // The index of the button that the state label lights, if any. A label
    // with no value after "COM -> " lights nothing.
    static std::optional<int> highlighted(const PanelRow &p, const QString &stateLabel);

    static const QString &statePrefix(); // "COM -> "
};
