#pragma once

#include "host/SwitchWindowPoll.h"
#include "model/SwitchVariants.h"
#include "switchwindows/SwitchContext.h"
#include "switchwindows/SwitchUnit.h"
#include "switchwindows/SwitchWindowControls.h"

#include <QString>
#include <QWidget>

#include <memory>

class SwitchChildWindows;
class SwitchConnectionPoll;
class SwitchPositions;
class WindowHost;

// The control window of a unit with one switch of 2, 4, 8 or 16 positions:
// model name and serial number, the drawn switch with one button per
// position, the unit's own address, "Sequence Mode", "(fw)" and the
// once-a-second connection poll PSTimer. The four windows are this class
// with their row of the variant table.
//
// A handler's run with the unit (its exchanges, and a transport's message
// box between them) is one EventPump::Wait: the window's activation and the
// user's input that arrive meanwhile wait until it is over, and no tick runs
// inside it (the pump's tick rule, which also keeps a PSTimer tick out of the
// tick before it). The window keeps no flags of its own for it.
//
// The window builds its controls (SwitchWindowControls) and owns its parts:
// the positions (SwitchPositions), the connection poll (SwitchConnectionPoll)
// and the windows it opens (SwitchChildWindows); the parts reach the window
// only through SwitchContext. The load, the activation and the unit's
// address are the window's own. Its handlers are the entry points of its
// controls and timer.
class SwitchWindow : public QWidget, public SwitchWindowPoll, private SwitchContext
{
    Q_OBJECT
public:
    SwitchWindow(WindowHost &host, WindowKind kind, QWidget *parent = nullptr);
    ~SwitchWindow() override;

    // SwitchWindowPoll: the firmware upload stops PSTimer while it runs.
    bool pausePoll() override;
    void resumePoll() override;

    const SwitchVariant &variant() const { return variant_; }

    // The event handlers, callable as the window's own code calls them.
    void Load();
    void Activate();
    // The position Click handler: shows position `index` and sends it to the unit.
    void PositionClick(int index);
    void PSTimer_Timer();
    void SetAddressButton_Click();
    void LabelFW_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void setCaption(const QString &text);

    // The load (the unit over USB, a demo, or the offer to recover damaged
    // firmware) and the activation (the transport, the address and the
    // buttons the unit has, then the poll).
    void loadConnected();
    void recoverFirmware();
    // The activation; `pollNow`: with its one poll at once.
    void activate(bool pollNow);
    void activateControls();

    void startPoll();
    void stopPoll();

    // SwitchContext.
    Dialogs &dialogs() override;
    bool closing() const override { return closing_; }
    void endProgram() override;
    void selectPosition(int index) override { PositionClick(index); }
    void activateAgain() override { activate(false); }
    void loadAgain() override { Load(); }
    int readState() override;
    // The text queries of the load and of "Sequence Mode" answer into the
    // window's one reply text.
    QString askIntoReplyText(const QString &command) override;

    const SwitchVariant &variant_;
    WindowHost &host_;
    SwitchUnit unit_;

    SwitchWindowControls c_;
    // The parts.
    std::unique_ptr<SwitchPositions> positions_;
    SwitchConnectionPoll *poll_ = nullptr; // PSTimer, a child of the window
    std::unique_ptr<SwitchChildWindows> childWindows_;

    // The window's reply text: the last answered text query of the load or of "Sequence Mode".
    QString replyText_;
    bool loaded_ = false;
    // Closed for the recovery, or the end of the program was asked for: no
    // activation and no poll runs from then on (a queued tick or activation
    // included). Not a guard of exchanges: those are the event pump's.
    bool closing_ = false;
};
