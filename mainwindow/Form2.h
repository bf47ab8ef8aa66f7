#pragma once

#include "devicelink/USB_Control.h"
#include "host/MainWindowView.h"
#include "mainwindow/Form2Controls.h"
#include "mainwindow/OnceOnlyMessages.h"
#include "mainwindow/PanelContext.h"

#include <QString>
#include <QWidget>

class ChainListing;
class Heartbeat;
class ModuleSelection;
class QFrame;
class WindowHost;

// The main control window: the chain of modules behind the master (the
// master at chain address 00, the slaves from 01), the identity of the
// master and of the selected module, the switch panels of the selected
// module with their power-up editors, the heartbeat that colours the
// connection indicator, the unit-address box and the doors to the sequence,
// network-settings and firmware windows.
//
// The window builds its controls (Form2Controls), connects its buttons and
// owns its parts (ChainListing, ModuleSelection, Heartbeat, Diagnostics, the
// switch panels), each given the controls it works on.
//
// Every handler that talks to the unit takes the link of the program's
// transport; over USB the window's own object `m1` is connected to the
// master's serial number before each command. Every exchange starts from an
// empty reply: what a failed exchange leaves is no value at all.
class Form2 : public QWidget, public MainWindowView, private PanelContext
{
    Q_OBJECT
public:
    explicit Form2(WindowHost &host, QWidget *parent = nullptr);
    ~Form2() override;

    // MainWindowView: what other windows read of this one, and the heartbeat
    // the firmware upload stops.
    QString masterModelName() const override;
    QString masterSerialNumber() const override;
    QString selectedModelName() const override;
    QString selectedSerialNumber() const override;
    QString selectedAddressText() const override;
    bool pauseHeartbeat() override;
    void resumeHeartbeat() override;
    USB_Control &usb() override { return m1; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    WindowHost &host_;
    // The window's own USB object: connected to the master before each USB
    // command, never disconnected by the window. The firmware window reaches
    // it through usb() for its update checks.
    USB_Control m1;
    // The load: identity and connection texts, the enumeration, the first selection, the heartbeat.
    void load();
    // "Reconnect": the chain enumeration.
    void Command2_Click();
    void SetAddressButton_Click();
    void Command20_Click();      // "Sequence Mode"
    void Ethernet_Command_Click();
    void LabelFW_Click();        // "(fw)"

    // PanelContext.
    ScpiLink *commandPath() override;
    bool demo() const override;
    int chainAddress() const override;
    QString caption(const char *labelName) const override;
    bool overUsb(const ScpiLink *link) const override;
    OnceOnlyMessages &linkMessages() override;
    Dialogs &dialogs() override;

    QFrame *frame(const QString &name) const;

    Form2Controls c_;
    // The parts, children of the window.
    Heartbeat *heartbeat_ = nullptr;
    ModuleSelection *selection_ = nullptr; // the selection of a line and its layout
    ChainListing *chain_ = nullptr;        // the chain list

    // The link's plain failure messages, told once by the load, an
    // enumeration or the heartbeat until a good tick re-arms them.
    OnceOnlyMessages linkMessages_;
};
