#pragma once

#include "model/SwitchVariants.h"

#include <optional>
#include <vector>

// The drawn switch of a single-switch window, in twips and window
// coordinates: a box with COM on its top edge and the ports on its bottom
// edge, and per port a path from COM through a blade that stands either
// closed (port to COM) or open (port on its 50-ohm termination).
struct SchematicPath
{
    int port = 0;       // 1..n
    QString name;       // "J1", "A2"
    int x = 0;          // X of the port line
    int bottom = 0;     // B, the box's bottom edge under this port
    TwLine fan;         // COM marker to the top of the vertical line
    TwLine vertical;    // down to the upper contact
    TwRect upperContact;
    TwRect lowerContact;
    TwLine closedBlade; // lower contact to upper contact
    TwLine openBlade;   // lower contact towards the termination
    TwLine portLine;    // lower contact down to the port circle
    TwRect portCircle;
    TwRect portLabel;
    TwRect hotSpot;     // the click area over the port circle and label
    std::optional<TwRect> resistor; // termination pictures
    std::optional<TwRect> ohms;
};

struct SchematicGeometry
{
    int left = 0, top = 0, right = 0;
    // The bottom edge runs through the port circles: one segment per distinct B.
    std::vector<TwLine> edges; // the four sides, the bottom in one or two pieces
    TwRect comMarker;
    TwRect comLabel;
    std::optional<TwRect> comHotSpot; // the 2-position window selects Disconnect there
    std::vector<SchematicPath> paths;

    // Everything drawn, with room for the line widths (for the widget's place).
    TwRect bounds() const;

    static SchematicGeometry of(const SwitchVariant &v);
};

// How one path is drawn: the reset rule (every blade open, nothing lit) or
// the lit rule (the port connected to COM). Widths in pixels.
struct PathLook
{
    int lineWidth = 1;        // fan and vertical lines
    uint32_t lineColour = SwitchColours::kWindowText;
    uint32_t contactColour = SwitchColours::kWindowText; // both contacts, fill and border
    bool closedShown = false; // the closed blade keeps width 3 and the lit colour
    bool openShown = true;
    int portLineWidth = 1;
    uint32_t portLineColour = SwitchColours::kWindowText;
    uint32_t circleColour = SwitchColours::kWindowText;  // port circle, fill and border
    uint32_t labelColour = SwitchColours::kWindowText;
    bool operator==(const PathLook &) const = default;

    static PathLook of(bool lit);
};
