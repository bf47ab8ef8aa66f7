#pragma once

#include "startup/SearchReply.h"

#include <QDialog>

#include <vector>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QUdpSocket;
class WindowHost;

// The network search: broadcasts the query "QVXSOLIDSTATESWITCH?" from local
// port 4950 to port 4950 of the local subnet's broadcast address, logs every
// reply that arrives on port 4951 and lists the units that answered. "Select"
// hands the chosen unit to the program state and unloads the window; "Cancel"
// hides it and releases the receiver until the next showing. A unit is listed
// once, by its address; the list and the datagrams read per pass are bounded.
class EthernetFindDevicesForm : public QDialog
{
    Q_OBJECT
public:
    static constexpr quint16 kQueryPort = 4950;
    static constexpr quint16 kReplyPort = 4951;
    // The largest reply read; the rest of a longer datagram is dropped.
    static constexpr qint64 kMaxDatagram = 1472;
    // The reply log keeps this many lines, dropping the oldest.
    static constexpr int kLogLines = 500;
    // Datagrams read before the window's other events get their turn.
    static constexpr int kDatagramsPerPass = 32;
    // Units listed at most.
    static constexpr int kMaxEntries = 256;
    static const QByteArray &query();

    explicit EthernetFindDevicesForm(WindowHost &host, QWidget *parent = nullptr);

    // Unloaded by "Select" or the close box: the receiver is closed and the
    // window is not shown again.
    bool unloaded() const { return unloaded_; }
    // The window was left by "Select"; the program state then holds the unit.
    bool selected() const { return selected_; }
    // The chosen reply after "Select".
    const SearchReply &chosen() const { return chosen_; }

    // "Search...": empties the log and the list and sends the query.
    void Command1_Click();
    // "Select" (and a double-click on an entry).
    void Command2_Click();
    // "Cancel".
    void Command3_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    WindowHost &host_;
    void Winsock1_DataArrival();
    void bindReceiver();
    void unload();

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label44 = nullptr;
    QPushButton *Command1 = nullptr;
    QPushButton *Command2 = nullptr;
    QPushButton *Command3 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QListWidget *List1 = nullptr;
    QUdpSocket *Winsock1 = nullptr;
    QUdpSocket *Winsock2 = nullptr;

    std::vector<SearchReply> replies_; // one per entry of List1
    SearchReply chosen_;
    bool unloaded_ = false;
    bool receiverReleased_ = false; // by "Cancel", until the next showing
    bool selected_ = false;
};
