/*
 * Keeps the layout table and the model rules of the main window's panels. choose cuts the switch
 * configuration code out of the model name and finds its row. For the two SP4T rows, which leave
 * the frame and panel empty, it fills them in from the model name. The small predicates answer
 * which optional SP2T and SP8T controls a model shows.
 */
#include "model/PanelLayout.h"

namespace {
using P = PanelLayoutRow;

const std::vector<PanelLayoutRow> &rows()
{
    // Built once on first use; a row that omits a field gets the default given in PanelLayoutRow.
    static const std::vector<PanelLayoutRow> table = {
        {.code = QStringLiteral("1SP2T"), .frames = {QStringLiteral("Frame6")}, .place = P::Place::Frame6BesideFrame4,
         .panels = {9}, .list = P::ListHeight::FrameHeight, .listFrame = QStringLiteral("Frame6"),
         .windowMargin = 1400, .sp2tOrder = true},
        {.code = QStringLiteral("2SP4T"), .frames = {QStringLiteral("Frame4")}, .place = P::Place::AsLoaded,
         .panels = {6, 7}, .list = P::ListHeight::TwiceFrameHeight, .listFrame = QStringLiteral("Frame1"),
         .windowMargin = 1100, .listAfterWindow = 6000},
        {.code = QStringLiteral("2SP2T"), .frames = {QStringLiteral("Frame1")}, .place = P::Place::AsLoaded,
         .panels = {1, 2}, .list = P::ListHeight::FrameHeight, .listFrame = QStringLiteral("Frame1"),
         .windowMargin = 1100},
        {.code = QStringLiteral("4SP2T"), .frames = {QStringLiteral("Frame1"), QStringLiteral("Frame2")},
         .place = P::Place::AsLoaded, .panels = {1, 2, 3, 4}, .list = P::ListHeight::Fixed, .listFixed = 6150,
         .windowFixed = 9550},
        {.code = QStringLiteral("1SP8T"), .frames = {QStringLiteral("Frame3")}, .place = P::Place::AsLoaded,
         .panels = {5}, .list = P::ListHeight::FrameHeight, .listFrame = QStringLiteral("Frame3"),
         .windowMargin = 1100},
        // The two SP4T rows: the frame and panel are chosen by the model name below; the
        // list height is that of Frame18 or Frame7 whichever frame is shown.
        {.code = QStringLiteral("SP4T-"), .place = P::Place::AsLoaded, .list = P::ListHeight::FrameHeight,
         .listFrame = QStringLiteral("Frame18"), .windowMargin = 1100},
        {.code = QStringLiteral("1SP4T"), .place = P::Place::AsLoaded, .list = P::ListHeight::FrameHeight,
         .listFrame = QStringLiteral("Frame7"), .windowMargin = 1100},
        {.code = QStringLiteral("1SP16"), .frames = {QStringLiteral("Frame5")}, .place = P::Place::Frame5AtFrame4,
         .panels = {8}, .list = P::ListHeight::FrameHeight, .listFrame = QStringLiteral("Frame5"),
         .windowMargin = 1100},
    };
    return table;
}
} // namespace

// Five characters from index 4: "USB-1SP8T-517H" gives "1SP8T" and "USB-SP4T-71" gives "SP4T-",
// while a six-character name gives only its last two.
QString PanelLayout::switchConfigCode(const QString &modelName) { return modelName.mid(4, 5); }

std::optional<PanelLayoutRow> PanelLayout::choose(const QString &modelName)
{
    const QString code = switchConfigCode(modelName);
    for (const PanelLayoutRow &row : rows()) {
        // Whole, case-sensitive comparison, and the first row with that code wins.
        if (row.code != code)
            continue;
        // A copy, so the fill-in below never changes the shared table.
        PanelLayoutRow out = row;
        // Only the SP4T rows have no frames. "HVD-SP4T" names get Frame18 and panel 56, and other
        // names get Frame7 and panel 55.
        if (out.frames.isEmpty()) {
            const bool hvs = modelName.contains(QLatin1String("HVD-SP4T"));
            out.frames = {hvs ? QStringLiteral("Frame18") : QStringLiteral("Frame7")};
            out.panels = {hvs ? 56 : 55};
        }
        return out;
    }
    return std::nullopt;
}

const QStringList &PanelLayout::panelFrames()
{
    static const QStringList frames = {
        QStringLiteral("Frame1"), QStringLiteral("Frame2"), QStringLiteral("Frame3"), QStringLiteral("Frame4"),
        QStringLiteral("Frame5"), QStringLiteral("Frame6"), QStringLiteral("Frame7"), QStringLiteral("Frame18"),
    };
    return frames;
}

bool PanelLayout::sp8tDisconnectShown(const QString &m)
{
    // Exact for the 45 model and by containment for the 264 family, so "USB-1SP8T-264SP" qualifies
    // too.
    return m == QLatin1String("USB-1SP8T-45") || m.contains(QLatin1String("USB-1SP8T-264"));
}

bool PanelLayout::sp2tNoteShown(const QString &m)
{
    // Exact matches only, so a longer name that contains one of these gets no note.
    return m == QLatin1String("USB-1SP2T-E591") || m == QLatin1String("USB-1SP2T-45") ||
           m == QLatin1String("USB-1SP2T-264") || m == QLatin1String("USB-1SP2T-E57");
}

// Only the exact name "USB-1SP2T-591" is excluded, so "USB-1SP2T-E591" still shows the button.
bool PanelLayout::sp2tDisconnectShown(const QString &m) { return m != QLatin1String("USB-1SP2T-591"); }
