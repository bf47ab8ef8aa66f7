#pragma once

#include <QObject>

#include <cstdint>

class PanelContext;
class QLabel;
class QLineEdit;
class QWidget;

// The main window's test controls for exercising a chain by hand, hidden: a
// fixed command list, a timing loop, the LED of one chain address on and off,
// the LED loop over the whole chain, two raw command boxes with their
// replies, and two loops over those boxes. In demo mode they send nothing.
//
// The handlers run only from a click on their buttons (no code of the
// program clicks them, the timing loops call the raw command handler between
// exchanges), and the pump holds clicks while an exchange is under way: none
// is reached inside an exchange, so none waits for one to end.
class Diagnostics : public QObject
{
    Q_OBJECT
public:
    // Builds the controls in `window`; the LED loop passes over as many chain
    // addresses as `moduleCount` (the window's count of the modules) shows.
    Diagnostics(PanelContext &context, QWidget *window, const QLabel *moduleCount);

private:
    void Command1_Click();
    void Command15_Click();
    void Command3_Click();
    void Command4_Click();
    void ledCommand(const QString &state);
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void sendOperatorText(QLineEdit *box, QLabel *reply);
    void Command8_Click();
    void Command9_Click();

    PanelContext &context_;
    const QLabel *moduleCount_;
    QLineEdit *Text1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QLineEdit *Text3 = nullptr;
    QLabel *LabelRet = nullptr;
    QLabel *LabelRet2 = nullptr;
    QLabel *Label2 = nullptr;
    int16_t ledLoopStop_ = 0; // -1 stop, 0 run
};
