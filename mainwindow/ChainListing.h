#pragma once

#include <QObject>

class Heartbeat;
class ModuleSelection;
class QLabel;
class QListWidget;
class QWidget;
class ScpiLink;
class USB_Control;
class WindowHost;

// The main window's list of the chain: the master's identity and the count
// of the modules, and a line for each module (the master at chain address 00,
// the slaves from 01) read from the unit after it has numbered its slaves, or
// taken from the demo's chain. A master that cannot be reached offers demo
// mode; the first line is then selected.
class ChainListing : public QObject
{
    Q_OBJECT
public:
    // The window's controls the listing fills.
    struct Controls
    {
        QWidget *window;
        QLabel *masterModelName;    // Label1_2
        QLabel *masterSerialNumber; // Label1_4
        QLabel *moduleCount;        // Label1_6
        QLabel *indicator;          // Label88
        QListWidget *list;          // List1
    };
    // `usb` is the window's own USB object, connected to the master over USB.
    ChainListing(WindowHost &host, USB_Control &usb, Heartbeat &heartbeat, ModuleSelection &selection,
                 const Controls &controls);

    // Lists the chain anew; false when the user declined demo mode (the program ends).
    bool enumerate();

private:
    void listDemoChain();
    void listUnitChain(ScpiLink &link);

    WindowHost &host_;
    USB_Control &m1;
    Heartbeat &heartbeat_;
    ModuleSelection &selection_;
    QLabel *Label1_2;
    QLabel *Label1_4;
    QLabel *Label1_6;
    QLabel *Label88;
    QListWidget *List1;
};
