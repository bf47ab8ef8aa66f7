#include "model/SchematicGeometry.h"

#include <algorithm>

namespace {
constexpr int kComSize = 375;

// Where a window's drawing stands; the paths follow from it by the layout rule.
struct Frame
{
    int left = 0, top = 0, right = 0; // the box's edges
    int bottom = 0;                   // B, the bottom edge under the ports
    int bottomHigh = 0;               // B under the ports from `highFrom` on
    int highFrom = 0;                 // first port on bottomHigh (0: none)
    int comX = 0, comY = 0;           // centre of the COM marker
    int portX0 = 0;                   // X = portX0 + portPitch * (k - 1), or the two fixed ones
    int portPitch = 0;
    bool terminations = false;        // the termination pictures under each port
    int lower = 0;                    // contacts, blades, vertical line and pictures lower by this
};

Frame frameOf(const SwitchVariant &v)
{
    switch (v.kind) {
    case WindowKind::TestForm_1to2:
        return {.left = 480, .top = 3000, .right = 3360, .bottom = 6240, .bottomHigh = 6240, .highFrom = 0,
                .comX = 1800, .comY = 3000, .portX0 = 1560, .portPitch = 1440, .terminations = true, .lower = 0};
    case WindowKind::TestForm_1to4:
        return {.left = 720, .top = 3000, .right = 7200, .bottom = 6240, .bottomHigh = 6240, .highFrom = 0,
                .comX = 3720, .comY = 3000, .portX0 = 2040, .portPitch = 1440, .terminations = true, .lower = 0};
    case WindowKind::TestForm_1to8:
        return {.left = 120, .top = 3000, .right = 11880, .bottom = 6240, .bottomHigh = 6240, .highFrom = 0,
                .comX = 6000, .comY = 3000 + 240, .portX0 = 1455, .portPitch = 1440, .terminations = true,
                .lower = 120};
    default: // TestForm_1to16: COM above J8, J9 to J16 on a bottom edge 30 twips lower
        return {.left = 240, .top = 1920, .right = 16320, .bottom = 5040, .bottomHigh = 5070, .highFrom = 9,
                .comX = 1095 + 960 * 7, .comY = 1920, .portX0 = 1095, .portPitch = 960, .terminations = false,
                .lower = 120};
    }
}
} // namespace

TwRect SchematicGeometry::bounds() const
{
    int x1 = left, y1 = comLabel.y, x2 = right, y2 = top;
    auto grow = [&](const TwRect &r) {
        x1 = std::min(x1, r.x);
        y1 = std::min(y1, r.y);
        x2 = std::max(x2, r.x + r.w);
        y2 = std::max(y2, r.y + r.h);
    };
    grow(comMarker);
    grow(comLabel);
    for (const SchematicPath &p : paths) {
        grow(p.portLabel);
        grow(p.hotSpot);
        grow(p.upperContact);
        if (p.resistor)
            grow(*p.resistor);
        if (p.ohms)
            grow(*p.ohms);
    }
    constexpr int pad = 60; // room for the widest line
    return {x1 - pad, y1 - pad, x2 - x1 + 2 * pad, y2 - y1 + 2 * pad};
}

SchematicGeometry SchematicGeometry::of(const SwitchVariant &v)
{
    const Frame f = frameOf(v);
    SchematicGeometry g;
    g.left = f.left;
    g.top = f.top;
    g.right = f.right;
    g.comMarker = {f.comX - kComSize / 2, f.comY - kComSize / 2, kComSize, kComSize};
    g.comLabel = {f.comX - 360, g.comMarker.y - 420, 720, 375};
    if (v.kind == WindowKind::TestForm_1to2)
        g.comHotSpot = TwRect{g.comLabel.x, g.comLabel.y, g.comLabel.w, g.comMarker.y + g.comMarker.h - g.comLabel.y};

    const int n = v.ports();
    const int comBottom = g.comMarker.y + g.comMarker.h;
    for (int k = 1; k <= n; ++k) {
        SchematicPath p;
        p.port = k;
        p.name = v.portName(k);
        p.x = v.kind == WindowKind::TestForm_1to2 ? (k == 1 ? 1560 : 3000) : f.portX0 + f.portPitch * (k - 1);
        p.bottom = (f.highFrom > 0 && k >= f.highFrom) ? f.bottomHigh : f.bottom;
        const int X = p.x, B = p.bottom, d = f.lower;
        p.portCircle = {X - 120, B - 120, 255, 255};
        p.portLabel = {X - 240, B + 120, 495, 375};
        p.hotSpot = {X - 240, B - 240, 495, 735};
        p.portLine = d ? TwLine{X, B, X, B - 720} : TwLine{X, B - 120, X, B - 840};
        p.lowerContact = {X - 120, B - 1080 + d, 255, 255};
        p.closedBlade = {X, B - 960 + d, X - 480, B - 1320 + d};
        p.upperContact = {X - 600, B - 1440 + d, 255, 255};
        p.vertical = {X - 480, B - 1440 + d, X - 480, B - 2160 + d};
        p.fan = {f.comX, comBottom, X - 480, B - 2160 + d};
        p.openBlade = {X, B - 960 + d, X - 360, B - 600 + d};
        if (f.terminations) {
            p.resistor = TwRect{X - 980, B - 720 + d, 705, 345};
            p.ohms = TwRect{X - 980, B - 480 + d, 570, 405};
        }
        g.paths.push_back(p);
    }

    g.edges.push_back({f.left, f.top, f.right, f.top});
    g.edges.push_back({f.left, f.top, f.left, f.bottom});
    g.edges.push_back({f.right, f.top, f.right, f.bottomHigh});
    if (f.highFrom > 0 && f.highFrom <= n) {
        // The bottom edge steps down between the last port on B and the first on the lower B.
        const int step = (g.paths[size_t(f.highFrom - 2)].x + g.paths[size_t(f.highFrom - 1)].x) / 2;
        g.edges.push_back({f.left, f.bottom, step, f.bottom});
        g.edges.push_back({step, f.bottom, step, f.bottomHigh});
        g.edges.push_back({step, f.bottomHigh, f.right, f.bottomHigh});
    } else {
        g.edges.push_back({f.left, f.bottom, f.right, f.bottom});
    }
    return g;
}

PathLook PathLook::of(bool lit)
{
    PathLook l;
    if (!lit)
        return l;
    l.lineWidth = 3;
    l.lineColour = SwitchColours::kLit;
    l.contactColour = SwitchColours::kLit;
    l.closedShown = true;
    l.openShown = false;
    l.portLineWidth = 3;
    l.portLineColour = SwitchColours::kLit;
    l.circleColour = SwitchColours::kLit;
    l.labelColour = SwitchColours::kLit;
    return l;
}
