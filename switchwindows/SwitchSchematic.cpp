/*
 * Draws a single-switch window's diagram from its variant's twip geometry, and lays invisible hot
 * spots over the port symbols and the optional COM one. The widget occupies the geometry's bounds,
 * so every twip coordinate is taken relative to that origin before scaling. lightPort and
 * resetDrawing only store lit_ and ask for a repaint. paintEvent then draws each path with the
 * look lookOf picks for lit or unlit. Each hot-spot click is re-emitted as hotSpotClicked with the
 * position index it selects.
 */
#include "switchwindows/SwitchSchematic.h"

#include "platform/gui/Controls.h"
#include "platform/gui/Twips.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// A point 1500 twips right of the origin lands 100 pixels in.
constexpr double kTwipsPerPixel = 15.0;
} // namespace

SwitchSchematic::SwitchSchematic(const SwitchVariant &variant, QWidget *parent)
    : QWidget(parent), variant_(variant), geometry_(SchematicGeometry::of(variant)), origin_(geometry_.bounds())
{
    setObjectName(QStringLiteral("Schematic"));
    // The widget's own frame is the geometry's bounds, which is why toWidget subtracts origin_
    // before scaling.
    setGeometry(tw(origin_.x), tw(origin_.y), tw(origin_.w), tw(origin_.h));

    // The lambda captures by reference and runs only inside this constructor. An index with no
    // caption still emits its index but gets no accessible name.
    auto hotSpot = [&](int index, const TwRect &r) {
        auto *h = new SchematicHotSpot(this);
        h->setObjectName(QStringLiteral("Label2_%1").arg(index));
        h->setGeometry(rect(r).toRect());
        h->setCursor(Qt::PointingHandCursor);
        h->setFocusPolicy(Qt::NoFocus);
        // A reader meets the port symbol as a button: it is named as the position it selects.
        if (index >= 0 && index < int(variant_.captions.size()))
            captioned(h, variant_.captions[index]);
        connect(h, &QAbstractButton::clicked, this, [this, index] { emit hotSpotClicked(index); });
    };
    // COM's hot spot selects the disconnect index. Each path's hot spot selects the index
    // indexOfPort finds for its port.
    if (geometry_.comHotSpot)
        hotSpot(variant_.disconnectIndex, *geometry_.comHotSpot);
    for (const SchematicPath &p : geometry_.paths)
        hotSpot(variant_.indexOfPort(p.port), p.hotSpot);
}

void SwitchSchematic::resetDrawing()
{
    // 0 lies outside the range lightPort accepts, so no path matches lit_ in lookOf and every path
    // takes its unlit look.
    lit_ = 0;
    update();
}

void SwitchSchematic::lightPort(int port)
{
    // With four paths, port 5 is ignored, and so is port 0 for Disconnect. Either leaves the
    // previously lit path unchanged, so only resetDrawing clears it.
    if (port < 1 || port > int(geometry_.paths.size()))
        return;
    lit_ = port;
    update();
}

QPointF SwitchSchematic::toWidget(int x, int y) const
{
    // With origin x 600, a twip x of 2100 maps to (2100 - 600) / 15 = 100 pixels.
    return {(x - origin_.x) / kTwipsPerPixel, (y - origin_.y) / kTwipsPerPixel};
}

QRectF SwitchSchematic::rect(const TwRect &r) const
{
    return {toWidget(r.x, r.y), QSizeF(r.w / kTwipsPerPixel, r.h / kTwipsPerPixel)};
}

QLineF SwitchSchematic::line(const TwLine &l) const { return {toWidget(l.x1, l.y1), toWidget(l.x2, l.y2)}; }

QColor SwitchSchematic::colour(uint32_t value) const
{
    // This one value stands for the palette's window-text colour. Every other value goes through
    // bgr.
    if (value == SwitchColours::kWindowText)
        return palette().color(QPalette::WindowText);
    return bgr(value);
}

void SwitchSchematic::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Exact colours: the drawing is lines and circles in the layout's colours.
    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor text = colour(SwitchColours::kWindowText);
    const QColor green = colour(SwitchColours::kLit);

    // Flat caps keep each line from extending past its endpoints by half its width.
    auto pen = [](const QColor &c, int width) {
        QPen pn(c, width);
        pn.setCapStyle(Qt::FlatCap);
        return pn;
    };
    // Fills and outlines the ellipse in one colour. The border defaults to 1, and only the COM
    // marker uses 2.
    auto disc = [&](const TwRect &r, const QColor &c, int border = 1) {
        p.setPen(pen(c, border));
        p.setBrush(c);
        p.drawEllipse(rect(r));
    };

    // The box and COM.
    p.setPen(pen(text, 1));
    for (const TwLine &e : geometry_.edges)
        p.drawLine(line(e));
    disc(geometry_.comMarker, green, 2);
    QFont big = font();
    big.setPointSizeF(13.5);
    big.setBold(true);
    p.setFont(big);
    p.setPen(green);
    p.drawText(rect(geometry_.comLabel), Qt::AlignCenter, QStringLiteral("COM"));

    QFont small = font();
    small.setPointSizeF(8);
    // lookOf chooses each path's colours, widths and which blade is shown, from whether its port
    // equals lit_.
    for (const SchematicPath &path : geometry_.paths) {
        const PathLook look = lookOf(path.port);
        p.setBrush(Qt::NoBrush);
        p.setPen(pen(colour(look.lineColour), look.lineWidth));
        p.drawLine(line(path.fan));
        p.drawLine(line(path.vertical));
        p.setPen(pen(colour(look.portLineColour), look.portLineWidth));
        p.drawLine(line(path.portLine));
        if (look.closedShown) {
            p.setPen(pen(green, 3));
            p.drawLine(line(path.closedBlade));
        }
        if (look.openShown) {
            p.setPen(pen(text, 1));
            p.drawLine(line(path.openBlade));
        }
        disc(path.upperContact, colour(look.contactColour));
        disc(path.lowerContact, colour(look.contactColour));
        disc(path.portCircle, colour(look.circleColour));
        // Set again on each path because the previous path's "50 Ω" text left the small font
        // selected.
        p.setFont(big);
        p.setPen(colour(look.labelColour));
        p.drawText(rect(path.portLabel), Qt::AlignCenter, path.name);

        // The termination: a resistor to ground above the text "50 Ω".
        if (path.resistor) {
            const QRectF r = rect(*path.resistor);
            p.setPen(pen(text, 1));
            p.setBrush(Qt::NoBrush);
            const double cx = r.center().x(), top = r.top(), h = r.height();
            // Four teeth in the top 60% of the rect, at 0.075h, 0.225h, 0.375h and 0.525h,
            // alternating 20% of the width right then left of centre. A lead then runs to 75%,
            // where three ground bars narrow from ±30% to ±18% to ±6% at 75%, 87% and 99%.
            QPainterPath zig;
            zig.moveTo(cx, top);
            const int teeth = 4;
            for (int k = 0; k < teeth; ++k) {
                const double y0 = top + h * 0.6 * (k + 0.5) / teeth;
                zig.lineTo(cx + ((k % 2) ? -r.width() * 0.2 : r.width() * 0.2), y0);
            }
            zig.lineTo(cx, top + h * 0.6);
            zig.lineTo(cx, top + h * 0.75);
            p.drawPath(zig);
            p.drawLine(QLineF(cx - r.width() * 0.3, top + h * 0.75, cx + r.width() * 0.3, top + h * 0.75));
            p.drawLine(QLineF(cx - r.width() * 0.18, top + h * 0.87, cx + r.width() * 0.18, top + h * 0.87));
            p.drawLine(QLineF(cx - r.width() * 0.06, top + h * 0.99, cx + r.width() * 0.06, top + h * 0.99));
        }
        if (path.ohms) {
            p.setFont(small);
            p.setPen(text);
            p.drawText(rect(*path.ohms), Qt::AlignCenter, QStringLiteral("50 \u03A9"));
        }
    }
}
