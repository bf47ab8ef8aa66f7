#pragma once

#include "model/PanelTable.h"

#include <QObject>

class PanelContext;
class QFrame;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QWidget;

// The power-up editor of one switch panel: a button that opens and closes a
// small frame holding a check-box list of the states the switch can take at
// power-up and a "Save" button. At most one item is ticked.
class PowerUpEditor : public QObject
{
    Q_OBJECT
public:
    // `disconnectButton`: the panel's Disconnect button, whose visibility at
    // the opening decides the list's "Disconnect" item (nullptr: none).
    PowerUpEditor(const PanelRow &panel, PanelContext &context, QWidget *area, int areaWidth, int areaHeight,
                  QPushButton *disconnectButton);

    // Hides the button when the module rejects power-up states.
    void probe();
    // The button: opens the frame with the module's power-up state ticked, or closes it.
    void toggle();
    // "Save": writes the ticked state and tells the outcome.
    void save();
    // Hides the frame (a module selection does, so Save never writes an old tick to a new module).
    void close();

    // The width of the frame in a panel `areaWidth` twips wide; the panel
    // keeps that column at its right (and 60 twips beside it) free of its own controls.
    static int frameWidth(int areaWidth);
    static constexpr int kFullFrameWidth = 2100;

    QPushButton *button() const { return button_; }
    QFrame *frame() const { return frame_; }
    QListWidget *list() const { return list_; }

private:
    void tick(int index);
    void singleTick(QListWidgetItem *item);
    int tickedIndex() const;

    const PanelRow &row_;
    PanelContext &context_;
    QPushButton *disconnect_;
    QPushButton *button_ = nullptr;
    QFrame *frame_ = nullptr;
    QListWidget *list_ = nullptr;
    QPushButton *save_ = nullptr;
};
