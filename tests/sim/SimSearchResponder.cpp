/*
 * Plays the unit's part in the UDP search on loopback. start binds one socket to the loopback
 * broadcast address on the query port and another to a kernel-chosen loopback port for answers.
 * readQueries runs on each readyRead and records every datagram, both in queries and with the
 * unit. Only the exact query text from a loopback sender, while the unit is not silent, gets the
 * configured replies, each built by replyText from the unit's network settings under its lock.
 * Tests set replies, customReply, addressField and answerPort before a query arrives.
 */
#include "sim/SimSearchResponder.h"

#include <QNetworkDatagram>
#include <QUdpSocket>

SimSearchResponder::SimSearchResponder(SimUnit &unit) : unit_(unit) {}

SimSearchResponder::~SimSearchResponder() = default;

bool SimSearchResponder::start(quint16 queryPort)
{
    // Both sockets are children of this object, so Qt deletes them along with it.
    listen_ = new QUdpSocket(this);
    answer_ = new QUdpSocket(this);
    // Bound to the loopback broadcast address, it hears nothing from any other network.
    if (!listen_->bind(QHostAddress(QStringLiteral("127.255.255.255")), queryPort,
                       QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return false;
    // Port 0 lets the kernel choose, so a reply's source port is arbitrary; only its destination
    // port, answerPort, is fixed.
    if (!answer_->bind(QHostAddress::LocalHost, 0))
        return false;
    connect(listen_, &QUdpSocket::readyRead, this, &SimSearchResponder::readQueries);
    return true;
}

QByteArray SimSearchResponder::replyText(Reply form) const
{
    auto l = unit_.lock();
    const SimNetwork &n = unit_.network;
    const QByteArray http = QByteArray::number(n.httpPort);
    const QByteArray telnet = QByteArray::number(n.telnetPort);
    const QByteArray ssh = QByteArray::number(n.sshPort);
    // Fields end with a space and a CR. The model and serial come from the first module, so the
    // unit needs at least one.
    QByteArray head = "Model Name=" + unit_.modules.front().modelName.toLatin1() + " \r" +
                      "Serial Number=" + unit_.modules.front().serialNumber.toLatin1() + " \r" +
                      "IP Address=" + addressField.toLatin1() + " \r";
    switch (form) {
    case Reply::Full: return head + "Port: " + http + " Telnet: " + telnet + " SSH: " + ssh + "\r";
    case Reply::HttpMarker: return head + "HTTP: " + http + " Telnet: " + telnet + " SSH: " + ssh + "\r";
    case Reply::PortAndHttp:
        // HTTP names the port after the real one: with httpPort 80 the text reads "HTTP: 81 Port:
        // 80".
        return head + "HTTP: " + QByteArray::number(n.httpPort + 1) + " Port: " + http + " Telnet: " + telnet +
               " SSH: " + ssh + "\r";
    case Reply::NoTelnet: return head + "Port: " + http + " SSH: " + ssh + "\r";
    // A space is left before the final CR here.
    case Reply::NoSsh: return head + "Port: " + http + " Telnet: " + telnet + " \r";
    case Reply::LowerCaseSsh: return head + "Port: " + http + " Telnet: " + telnet + " ssh: " + ssh + "\r";
    case Reply::LowerCaseTelnet: return head + "Port: " + http + " telnet: " + telnet + " SSH: " + ssh + "\r";
    case Reply::AddressOnly: return head + "Port: xx Telnet: xx SSH: xx\r";
    case Reply::Custom: return customReply;
    }
    // A value outside the enum yields an empty datagram.
    return QByteArray();
}

void SimSearchResponder::readQueries()
{
    while (listen_->hasPendingDatagrams()) {
        const QNetworkDatagram d = listen_->receiveDatagram();
        if (!d.isValid())
            break;
        // Recording comes before the silent and sender checks, so queries also lists datagrams
        // that get no answer.
        queries.push_back({d.data(), d.senderAddress(), quint16(d.senderPort()), d.destinationAddress()});
        unit_.record(SimTransport::Udp, QString::fromLatin1(d.data()), d.data());
        bool silent;
        {
            auto l = unit_.lock();
            silent = unit_.knobs.silent;
        }
        // A unit answers its query only, and this one only on loopback.
        if (silent || d.data() != "QVXSOLIDSTATESWITCH?" || !d.senderAddress().isLoopback())
            continue;
        // An empty replies list sends nothing. Each reply goes to the sender's address at
        // answerPort, not to the port the query came from.
        for (Reply r : replies)
            answer_->writeDatagram(replyText(r), d.senderAddress(), answerPort);
    }
}
