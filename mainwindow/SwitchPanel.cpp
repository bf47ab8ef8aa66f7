/*
 * Builds one switch panel from its PanelRow and runs its commands through the shared PanelContext.
 * The constructor lays out the title, the Disconnect and numbered state buttons, the state and
 * result labels, and last the power-up editor, which is handed the Disconnect button when there is
 * one. A click or a read-back takes the chain address, the selector text and the command path from
 * the context. It then sends the set and state commands through ScpiLink, or takes a demo value.
 * The resulting text goes to setState, which relights the buttons from the state label.
 */
#include "mainwindow/SwitchPanel.h"

#include "model/CommandLanguage.h"
#include "devicelink/ScpiLink.h"
#include "mainwindow/PanelContext.h"
#include "mainwindow/PowerUpEditor.h"
#include "platform/gui/Controls.h"
#include "platform/gui/SharedPalette.h"

#include <QLabel>
#include <QPushButton>

#include <algorithm>

// Built once on the first call and shared by every panel, so callers may keep the reference.
const QColor &SwitchPanel::litColour()
{
    static const QColor c = bgr(0x00C000);
    return c;
}

const QColor &SwitchPanel::unlitColour()
{
    static const QColor c = bgr(0x00FFFFFF);
    return c;
}

SwitchPanel::SwitchPanel(const PanelRow &panel, PanelContext &context, QWidget *frame, int x, int y, int w, int h)
    : QFrame(frame), row_(panel), context_(context)
{
    setObjectName(QStringLiteral("Panel%1").arg(panel.number));
    setGeometry(tw(x), tw(y), tw(w), tw(h));
    setFrameShape(QFrame::Box); // the rectangle around the switch area
    // A screen reader hears the switch area as a group named by its switch,
    // so that its buttons ("1", "2", "On-P-Up" in every panel) are heard with it.
    readerGroup(this, panel.title);

    title_ = plainLabel(this, panel.titleLabel, panel.title, 60, 60, w - 1680, 375);
    QFont tf(QStringLiteral("Arial"), 12);
    tf.setBold(true);
    tf.setUnderline(true);
    title_->setFont(tf);
    title_->setAlignment(Qt::AlignCenter);
    SharedPalette::setColour(title_, QPalette::WindowText, bgr(0x00C00000));

    const bool hvs = panel.value == PanelValue::IndexOrLetter;
    plainLabel(this, "", hvs ? QStringLiteral("Switch to State ...") : QStringLiteral("Switch to ..."), 120, 480,
               std::min(2400, w - 1740), 255);

    // One row for the Disconnect button where the panel has one, then rows
    // of numbered buttons (the HVS panel: 1-4, then the hidden A-D and E-G).
    // Below the title row the controls keep to the left of the column that
    // the power-up frame opens in, so an open frame covers none of them.
    const int right = w - 120 - PowerUpEditor::frameWidth(w);
    // Every value kind but IndexPlusOne has a Disconnect button as its first caption, and that
    // button takes a row of its own.
    const bool hasDisconnect = panel.value != PanelValue::IndexPlusOne;
    const int perRow = hvs ? 4 : 8;
    const int numbered = int(panel.captions.size()) - (hasDisconnect ? 1 : 0);
    // At least one, so the width division below never divides by zero when a panel has no numbered
    // captions.
    const int inRow = std::max(1, std::min(perRow, numbered));
    // Each button gets an equal share of the column, with gaps of 45 between buttons, capped per
    // kind. Example: right = 4000 with eight numbered buttons in a row gives (4000 - 120 - 7 * 45)
    // / 8 = 445, below the 690 cap, so bw is 445.
    const int bw = std::min(hvs ? 1080 : (panel.value == PanelValue::IndexPlusOne ? 1200 : 690),
                            (right - 120 - (inRow - 1) * 45) / inRow);
    const int columnWidth = right - 120;
    int row = 0, col = 0;
    for (int i = 0; i < panel.captions.size(); ++i) {
        const QString name = QStringLiteral("%1_%2").arg(QLatin1String(panel.buttons)).arg(i);
        auto *b = new FaceButton(panel.captions[i], this);
        if (hasDisconnect && i == 0) {
            b->setGeometry(tw(120), tw(900), tw(std::min(hvs ? 1800 : 1380, columnWidth)), tw(375));
            row = 1;
            col = 0;
        } else {
            b->setGeometry(tw(120 + col * (bw + 45)), tw(900 + row * 420), tw(bw), tw(375));
            // A full row wraps to the next, so after the last button of a full row col is 0 and
            // row already points past it.
            if (++col == perRow) {
                col = 0;
                ++row;
            }
        }
        b->setObjectName(name);
        b->setAutoFillBackground(true);
        b->setFace(unlitColour());
        if (i < panel.toolTips.size())
            b->setToolTip(panel.toolTips[i]);
        buttons_.push_back(b);
        // i is captured by value, so each button reports its own caption index.
        connect(b, &QPushButton::clicked, this, [this, i] { click(i); });
    }
    // Hidden buttons keep their grid slot, so the visible ones do not shift; every index must be
    // below the caption count.
    for (int i : panel.hidden)
        buttons_[size_t(i)]->hide();
    // Counts a partly filled last row. Example: Disconnect plus eight numbered buttons ends with
    // row 2 and col 0, so the labels start at 900 + 2 * 420 + 60 = 1800.
    if (col > 0)
        ++row;

    const int below = 900 + row * 420 + 60;
    const int stateWidth = std::min(1800, columnWidth);
    plainLabel(this, "", QStringLiteral("Current State:"), 120, below, stateWidth, 255);
    state_ = plainLabel(this, panel.stateLabel, QStringLiteral("COM -> X"), 120, below + 270, stateWidth, 375);
    QFont sf(QStringLiteral("Arial"));
    sf.setPointSizeF(9.75);
    sf.setBold(true);
    state_->setFont(sf);
    state_->setAlignment(Qt::AlignCenter);
    state_->setFrameShape(QFrame::Box);
    SharedPalette::setBackground(state_, bgr(0x00C0E0FF));
    result_ = plainLabel(this, panel.resultLabel, QStringLiteral("RET"), 2040, below + 270, 900, 375);
    // The result label stays hidden, but click still writes OK or FAIL into it.
    result_->hide();

    // Receives the Disconnect button, or nullptr when the panel's kind has none.
    powerUp_ = new PowerUpEditor(panel, context, this, w, h, hasDisconnect ? buttons_.front() : nullptr);
}

// Read from the context at each call, so each command uses the caption shown at that moment.
QString SwitchPanel::selector() const { return context_.caption(row_.selectorLabel); }

void SwitchPanel::click(int index)
{
    // The module and the switch are those shown when the user clicked, taken
    // before the command path, whose connect may let other events run.
    const int nn = context_.chainAddress();
    const QString sel = selector();
    ScpiLink *link = context_.commandPath();
    // Demo mode needs no link: the result reads OK and the state comes from the table's demo rule.
    if (context_.demo()) {
        result_->setText(QStringLiteral("OK"));
        setState(PanelTable::demoStateAfterClick(row_, index));
        return;
    }
    // Without a command path nothing is sent and both labels keep their text.
    if (!link)
        return;
    const ScpiAnswer set = link->ask(PanelTable::setCommand(nn, sel, PanelTable::valueSent(row_, index)));
    // OK only when the unit answered and the reply's fifth character is "1"; a lost or any other
    // reply shows FAIL.
    result_->setText(set.answered && CommandLanguage::isAcknowledged(set.reply) ? QStringLiteral("OK")
                                                                               : QStringLiteral("FAIL"));
    // The state is read back whether or not the setting was acknowledged; an unanswered query
    // passes an empty text to the table's rule.
    const ScpiAnswer state = link->ask(PanelTable::stateQuery(nn, sel));
    setState(PanelTable::stateAfterClick(row_, state.answered ? state.reply : QString()));
}

void SwitchPanel::readBack()
{
    const int nn = context_.chainAddress();
    const QString sel = selector();
    ScpiLink *link = context_.commandPath();
    if (context_.demo()) {
        // Demo read-back shows position 1, either bare or in the "COM -> " form, as the row asks.
        setState(row_.bareReadBack ? QStringLiteral("1") : QStringLiteral("COM -> 1"));
        return;
    }
    if (!link)
        return;
    const ScpiAnswer state = link->ask(PanelTable::stateQuery(nn, sel));
    setState(PanelTable::stateAfterReadBack(row_, state.answered ? state.reply : QString()));
}

void SwitchPanel::setState(const QString &text)
{
    // The text is written first because highlight reads it back from the label.
    state_->setText(text);
    highlight();
}

void SwitchPanel::highlight()
{
    // Panels without a highlight rule leave every button face as it is.
    if (row_.highlight == PanelHighlight::None)
        return;
    const std::optional<int> lit = PanelTable::highlighted(row_, state_->text());
    // Every button is repainted, so a state the table matches to no button leaves all of them
    // unlit.
    for (int i = 0; i < buttonCount(); ++i)
        buttons_[size_t(i)]->setFace(lit && *lit == i ? litColour() : unlitColour());
}
