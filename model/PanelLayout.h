#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Which panels a module of the main control window shows, where, and how
// tall the module list and the window become: one row per switch
// configuration code (characters 5 to 9 of the model name), compared in the
// table's order, case-sensitively and whole. Also the model rules of the
// panels' model-dependent controls.
struct PanelLayoutRow
{
    enum class Place {
        AsLoaded,           // the frames stay where the load or the design put them
        Frame6BesideFrame4, // Frame6 at Frame4's left + 1400, Frame4's top
        Frame5AtFrame4,     // Frame5 at Frame4's left and top
    };
    // How tall the module list is made.
    enum class ListHeight {
        FrameHeight,        // the height of `listFrame`
        TwiceFrameHeight,   // twice the height of `listFrame`
        Fixed,              // `listFixed`
    };

    // Every row names its fields (designated initializers), so that a
    // height cannot land in the margin's place unseen; what a row leaves out is 0.
    QString code{};
    QStringList frames{};      // shown, in this order
    Place place = Place::AsLoaded;
    std::vector<int> panels{}; // read back, then probed, in this order
    ListHeight list = ListHeight::FrameHeight;
    QString listFrame{};       // for FrameHeight / TwiceFrameHeight
    int listFixed = 0;         // for Fixed, in twips
    int windowMargin = 0;      // twips; window height = list top + list height (as the list reports it) + margin
    int windowFixed = 0;       // > 0: the window height instead
    int listAfterWindow = 0;   // > 0: the list height set once more after the window height
    bool sp2tOrder = false;    // list height, window height, SP2T rules, then read-back and probe
};

class PanelLayout
{
public:
    // Characters 5 to 9 of the model name (fewer when it is shorter).
    static QString switchConfigCode(const QString &modelName);
    // The layout a model name chooses; nothing when its code is in no row.
    // The SP4T codes resolve to the HVS panel when the name contains "HVD-SP4T".
    static std::optional<PanelLayoutRow> choose(const QString &modelName);
    // Every frame that holds switch panels, in the order a layout hides them.
    static const QStringList &panelFrames();

    // The SP8T Disconnect button is offered only on these models.
    static bool sp8tDisconnectShown(const QString &modelName);
    // The SP2T note under Frame6 ("ports 1 and 2 are connected internally to 50 ohm").
    static bool sp2tNoteShown(const QString &modelName);
    // The SP2T Disconnect button is offered on every model but one.
    static bool sp2tDisconnectShown(const QString &modelName);
};
