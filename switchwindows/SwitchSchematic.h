#pragma once

#include "model/SchematicGeometry.h"
#include "model/SwitchVariants.h"

#include <QAbstractButton>
#include <QWidget>

// A transparent click area over a port symbol (the hot-spot labels Label2).
class SchematicHotSpot : public QAbstractButton
{
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void paintEvent(QPaintEvent *) override {}
};

// The drawn switch of a single-switch window: the box, COM, and per port a
// path whose blade stands open on the termination or closed to COM. It is
// drawn from the variant's geometry in twips; at most one path is lit.
class SwitchSchematic : public QWidget
{
    Q_OBJECT
public:
    SwitchSchematic(const SwitchVariant &variant, QWidget *parent);

    // Every path open and unlit (ResetSwitchDrawing).
    void resetDrawing();
    // The lit rule for the path of `port` (1..n); other paths stay as they are.
    void lightPort(int port);

signals:
    // A hot-spot was clicked: the position index it selects.
    void hotSpotClicked(int index);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    PathLook lookOf(int port) const { return PathLook::of(port == lit_); }
    // A point of the window, in twips, in this widget's pixels.
    QPointF toWidget(int x, int y) const;
    QRectF rect(const TwRect &r) const;
    QLineF line(const TwLine &l) const;
    QColor colour(uint32_t value) const;

    const SwitchVariant &variant_;
    SchematicGeometry geometry_;
    TwRect origin_;
    int lit_ = 0;
};
