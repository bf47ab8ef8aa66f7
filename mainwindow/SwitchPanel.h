#pragma once

#include "model/PanelTable.h"
#include "platform/gui/FaceButton.h"

#include <QFrame>

#include <vector>

class PanelContext;
class PowerUpEditor;
class QLabel;
class QPushButton;

// One switch panel of the main control window, built from its row of the
// panel table: the title (the switch's name in its commands), the state
// buttons, the hidden result label, the state label whose every change
// lights the button of the current position, and the power-up editor.
class SwitchPanel : public QFrame
{
    Q_OBJECT
public:
    // Stands in `frame` at (x, y), w by h twips.
    SwitchPanel(const PanelRow &panel, PanelContext &context, QWidget *frame, int x, int y, int w, int h);

    const PanelRow &row() const { return row_; }
    // A state button: sets the switch on the selected module and reads it back.
    void click(int index);
    // Reads the switch's position back into the state label (module selection).
    void readBack();
    // Writes the state label; its change lights the matching button.
    void setState(const QString &text);

    QPushButton *button(int index) const { return buttons_.at(size_t(index)); }
    int buttonCount() const { return int(buttons_.size()); }
    QLabel *stateLabel() const { return state_; }
    QLabel *resultLabel() const { return result_; }
    PowerUpEditor &powerUp() const { return *powerUp_; }

    static const QColor &litColour();
    static const QColor &unlitColour();

private:
    QString selector() const;
    void highlight();

    const PanelRow &row_;
    PanelContext &context_;
    QLabel *title_ = nullptr;
    std::vector<FaceButton *> buttons_;
    QLabel *result_ = nullptr;
    QLabel *state_ = nullptr;
    PowerUpEditor *powerUp_ = nullptr;
};
