#include "model/PanelLayout.h"

namespace {
using P = PanelLayoutSpec;

const std::vector<PanelLayoutSpec> &rows()
{
    static const std::vector<PanelLayoutSpec> table = {
        {QStringLiteral("1SP2T"), {QStringLiteral("Frame6")}, P::Place::Frame6BesideFrame4, {9},
         P::ListHeight::FrameHeight, QStringLiteral("Frame6"), 0, 1400, 0, 0, true},
        {QStringLiteral("2SP4T"), {QStringLiteral("Frame4")}, P::Place::AsLoaded, {6, 7},
         P::ListHeight::TwiceFrameHeight, QStringLiteral("Frame1"), 0, 1100, 0, 6000, false},
        {QStringLiteral("2SP2T"), {QStringLiteral("Frame1")}, P::Place::AsLoaded, {1, 2}, P::ListHeight::FrameHeight,
         QStringLiteral("Frame1"), 0, 1100, 0, 0, false},
        {QStringLiteral("4SP2T"), {QStringLiteral("Frame1"), QStringLiteral("Frame2")}, P::Place::AsLoaded,
         {1, 2, 3, 4}, P::ListHeight::Fixed, QString(), 6150, 0, 9550, 0, false},
        {QStringLiteral("1SP8T"), {QStringLiteral("Frame3")}, P::Place::AsLoaded, {5}, P::ListHeight::FrameHeight,
         QStringLiteral("Frame3"), 0, 1100, 0, 0, false},
        // The two SP4T rows: the frame and panel are chosen by the model name below; the
        // list height is that of Frame18 or Frame7 whichever frame is shown.
        {QStringLiteral("SP4T-"), {}, P::Place::AsLoaded, {}, P::ListHeight::FrameHeight, QStringLiteral("Frame18"), 0,
         1100, 0, 0, false},
        {QStringLiteral("1SP4T"), {}, P::Place::AsLoaded, {}, P::ListHeight::FrameHeight, QStringLiteral("Frame7"), 0,
         1100, 0, 0, false},
        {QStringLiteral("1SP16"), {QStringLiteral("Frame5")}, P::Place::Frame5AtFrame4, {8},
         P::ListHeight::FrameHeight, QStringLiteral("Frame5"), 0, 1100, 0, 0, false},
    };
    return table;
}
} // namespace

QString PanelLayout::switchConfigCode(const QString &modelName) { return modelName.mid(4, 5); }

std::optional<PanelLayoutSpec> PanelLayout::choose(const QString &modelName)
{
    const QString code = switchConfigCode(modelName);
    for (const PanelLayoutSpec &row : rows()) {
        if (row.code != code)
            continue;
        PanelLayoutSpec out = row;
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
    return m == QLatin1String("USB-1SP8T-45") || m.contains(QLatin1String("USB-1SP8T-264"));
}

bool PanelLayout::sp2tNoteShown(const QString &m)
{
    return m == QLatin1String("USB-1SP2T-E591") || m == QLatin1String("USB-1SP2T-45") ||
           m == QLatin1String("USB-1SP2T-264") || m == QLatin1String("USB-1SP2T-E57");
}

bool PanelLayout::sp2tDisconnectShown(const QString &m) { return m != QLatin1String("USB-1SP2T-591"); }
