/*
 * Runs the search dialog for units on the local subnet. Command1_Click works out the broadcast
 * address from the primary local address and its mask, then sends the query from a short-lived
 * socket. A second socket stays bound to the reply port and feeds Winsock1_DataArrival, which logs
 * each reply, parses it with SearchReply::read and keeps it in replies_, whose indices match
 * List1's rows. Command2_Click copies the chosen unit into the program state.
 */
#include "startup/EthernetFindDevicesForm.h"

#include "host/WindowHost.h"
#include "platform/Ansi.h"
#include "platform/Dialogs.h"
#include "platform/NetEnvironment.h"
#include "platform/gui/Controls.h"
#include "platform/gui/WindowPlacement.h"
#include "platform/gui/SharedPalette.h"
#include "startup/ModuleForNet.h"

#include <QCloseEvent>
#include <QShowEvent>
#include <QHostAddress>
#include <QLabel>
#include <QListWidget>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUdpSocket>

#include <algorithm>
#include <utility>

namespace {
QPushButton *button(QWidget *parent, const char *name, const QString &text, int x, int y, int w, int h)
{
    return placed(new QPushButton(text, parent), name, x, y, w, h);
}

void heading(QLabel *l)
{
    SharedPalette::setColour(l, QPalette::WindowText, bgr(0x00800000));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignCenter);
}
} // namespace

const QByteArray &EthernetFindDevicesForm::query()
{
    // Built on the first call and shared by every later call, so the size check after sending
    // compares against the same bytes.
    static const QByteArray q("QVXSOLIDSTATESWITCH?");
    return q;
}

EthernetFindDevicesForm::EthernetFindDevicesForm(WindowHost &host, QWidget *parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("EthernetFindDevicesForm"));
    setWindowTitle(QStringLiteral("Search Models on the Local Network"));
    setFixedSize(tw(12495), tw(6000));
    SharedPalette::setBackground(this, bgr(0x00E0E0E0));

    Label2 = plainLabel(this, "Label2",
                   QStringLiteral("Search for Models (that support Ethernet Communication) on the Entire Local Network"),
                   240, 120, 12000, 300);
    QFont bold = Label2->font();
    bold.setBold(true);
    Label2->setFont(bold);
    Label1 = plainLabel(this, "Label1",
                   QStringLiteral("Please note to allow UDP Ports 4950 & 4951 on your Windows Firewall !"), 240, 480,
                   12000, 300);
    Command1 = button(this, "Command1", QStringLiteral("Search..."), 240, 900, 1815, 495);
    Label44 = plainLabel(this, "Label44", QStringLiteral("Search Results:"), 240, 1560, 7200, 300);
    heading(Label44);
    Text1 = captioned(placed(new QPlainTextEdit(this), "Text1", 240, 1920, 7200, 3360), Label44);
    Text1->setReadOnly(true);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Text1->setMaximumBlockCount(kLogLines);
    Label3 = plainLabel(this, "Label3", QStringLiteral("IP List:"), 7680, 1560, 4575, 300);
    heading(Label3);
    List1 = captioned(placed(new QListWidget(this), "List1", 7680, 1920, 4575, 2760), Label3);
    Command2 = button(this, "Command2", QStringLiteral("Select"), 7680, 4800, 2175, 495);
    Command3 = button(this, "Command3", QStringLiteral("Cancel"), 10080, 4800, 2175, 495);
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    Command3->setAutoDefault(false);

    Winsock1 = new QUdpSocket(this);
    Winsock1->setObjectName(QStringLiteral("Winsock1"));
    Winsock2 = new QUdpSocket(this);
    Winsock2->setObjectName(QStringLiteral("Winsock2"));

    connect(Command1, &QPushButton::clicked, this, &EthernetFindDevicesForm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &EthernetFindDevicesForm::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &EthernetFindDevicesForm::Command3_Click);
    connect(List1, &QListWidget::itemDoubleClicked, this, &EthernetFindDevicesForm::Command2_Click);
    connect(Winsock1, &QUdpSocket::readyRead, this, &EthernetFindDevicesForm::Winsock1_DataArrival);

    // Load: place the window, bind the receiver.
    WindowPlacement::place(this);
    // Bound in the constructor, so replies can arrive from the first showing; a bind failure is
    // reported but the window still opens.
    bindReceiver();
}

void EthernetFindDevicesForm::bindReceiver()
{
    // DontShareAddress makes the bind fail, with its error text shown, when another socket already
    // holds the reply port.
    if (!Winsock1->bind(QHostAddress::AnyIPv4, kReplyPort, QAbstractSocket::DontShareAddress))
        host_.dialogs().message(Winsock1->errorString());
}

void EthernetFindDevicesForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every showing searches afresh (not a restore by the window system);
    // after "Cancel" the receiver is bound again first.
    if (!event->spontaneous()) {
        // std::exchange clears the flag and returns its old value, so the receiver is rebound only
        // once after each Cancel.
        if (std::exchange(receiverReleased_, false))
            bindReceiver();
        Command1_Click();
    }
}

void EthernetFindDevicesForm::Command1_Click()
{
    Text1->clear();
    List1->clear();
    replies_.clear();

    const QString local = NetEnvironment::get().primaryAddress();
    QString mask;
    ModuleForNet::GetSubnetMaskOfLocalIP(local, mask);
    const QString broadcast = ModuleForNet::GetBroadcastAddress(local, mask);
    // Empty when the mask was not found or either text is not four dotted numbers; there is then
    // nowhere to send to.
    if (broadcast.isEmpty()) {
        host_.dialogs().message(
            QStringLiteral("The broadcast address of the local network is not known (local IP address: \"%1\"); "
                           "the search was not sent.")
                .arg(local));
        return;
    }

    // The query leaves from local port 4950.
    Winsock2->close();
    // ShareAddress with ReuseAddressHint lets this bind succeed while another socket also holds
    // the query port.
    if (!Winsock2->bind(QHostAddress::AnyIPv4, kQueryPort,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        host_.dialogs().message(Winsock2->errorString());
        Winsock2->close();
        return;
    }
    // writeDatagram returns the bytes sent or -1, so anything but the query's full size is
    // reported as a failure.
    if (Winsock2->writeDatagram(query(), QHostAddress(broadcast), kQueryPort) != query().size())
        host_.dialogs().message(Winsock2->errorString());
    Winsock2->close();
}

void EthernetFindDevicesForm::Winsock1_DataArrival()
{
    // One readiness signal can stand for several datagrams. A pass reads a
    // bounded number; the socket signals again for the rest once the window's
    // other events have had their turn, so a flood cannot hold the window.
    for (int read = 0; Winsock1->hasPendingDatagrams(); ++read) {
        if (read == kDatagramsPerPass) {
            return;
        }
        // Taken before the read because receiveDatagram with a limit cuts the datagram to
        // kMaxDatagram bytes; only this size shows whether it was longer.
        const qint64 size = Winsock1->pendingDatagramSize();
        const QNetworkDatagram d = Winsock1->receiveDatagram(kMaxDatagram);
        if (!d.isValid())
            break;
        QString shown = Ansi::decode(d.data());
        // CR LF and lone CR both become line breaks, so each line of a reply shows once in the
        // log.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(u'\r', u'\n');
        Text1->appendPlainText(shown);
        // A longer datagram is still logged, cut to kMaxDatagram bytes, but is never parsed or
        // listed.
        if (size > kMaxDatagram)
            continue; // not a unit's reply
        const auto reply = SearchReply::read(d.data(), d.senderAddress());
        if (!reply)
            continue;
        // One entry per unit: a later reply from the same address replaces its entry.
        const auto same = std::find_if(replies_.begin(), replies_.end(),
                                       [&](const SearchReply &r) { return r.ip == reply->ip; });
        if (same != replies_.end()) {
            *same = *reply;
            List1->item(int(same - replies_.begin()))->setText(reply->entryText());
        } else if (replies_.size() < size_t(kMaxEntries)) {
            replies_.push_back(*reply);
            List1->addItem(reply->entryText());
        }
        // Row 0 becomes current after each parsed reply, moving the current row off any other
        // entry the user had picked.
        List1->setCurrentRow(0);
    }
}

void EthernetFindDevicesForm::Command2_Click()
{
    const int row = List1->currentRow();
    // The current row must lie inside replies_ and be selected; since replies_ matches List1 row
    // for row, currentItem() is non-null once the range check passes.
    if (row < 0 || row >= int(replies_.size()) || !List1->currentItem()->isSelected()) {
        host_.dialogs().message(QStringLiteral("Please select IP from the List"));
        return;
    }
    chosen_ = replies_[size_t(row)];
    AppState &s = host_.state();
    s.EthIP = chosen_.ip;
    // An address-only reply carries no ports, so only EthIP changes. EthSshPort changes only when
    // the reply carried an SSH port.
    if (!chosen_.addressOnly) {
        s.EthHttpPort = chosen_.http;
        s.EthTelnetPort = chosen_.telnet;
        if (chosen_.ssh)
            s.EthSshPort = *chosen_.ssh;
    }
    selected_ = true;
    // unload() runs before accept(), so the receiver is closed and unloaded() is true by the time
    // the caller sees the dialog finish.
    unload();
    accept();
}

// Hides the window; it stays loaded with its list and log, but the receiver
// is let go, so that nothing is read while nobody looks.
void EthernetFindDevicesForm::Command3_Click()
{
    Winsock1->close();
    receiverReleased_ = true;
    reject();
}

void EthernetFindDevicesForm::closeEvent(QCloseEvent *event)
{
    unload();
    QDialog::closeEvent(event);
}

void EthernetFindDevicesForm::unload()
{
    unloaded_ = true;
    // Unlike Cancel, this leaves receiverReleased_ unset, so showEvent would not bind the receiver
    // again.
    Winsock1->close();
}
