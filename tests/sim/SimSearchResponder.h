#pragma once

#include "sim/SimUnit.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>
#include <QString>

#include <vector>

class QUdpSocket;

// The unit's side of the network search, on loopback only: it hears the
// broadcast to 127.255.255.255 on the query port (4950), and answers each
// query "QVXSOLIDSTATESWITCH?" from a loopback sender with the replies set
// below, sent from 127.0.0.1 to the sender's address at port 4951. It runs on
// the event loop of the thread that made it (the window thread in tests).
class SimSearchResponder : public QObject
{
    Q_OBJECT
public:
    // The forms a unit's reply takes.
    enum class Reply {
        Full,            // "Port:", "Telnet:" and "SSH:"
        HttpMarker,      // "HTTP:" in place of "Port:"
        PortAndHttp,     // both; "HTTP:" names another port
        NoTelnet,        // HTTP and SSH only
        NoSsh,           // HTTP and Telnet only
        LowerCaseSsh,    // "ssh:"
        LowerCaseTelnet, // "telnet:"
        AddressOnly,     // ports given as "xx"
        Custom,          // `customReply` as it stands
    };

    explicit SimSearchResponder(SimUnit &unit);
    ~SimSearchResponder() override;

    bool start(quint16 queryPort = 4950);

    // Sent in order for every query, one datagram each.
    std::vector<Reply> replies{Reply::Full};
    QByteArray customReply;
    // What the reply gives as the unit's address (a forged reply names another).
    QString addressField = QStringLiteral("127.0.0.1");
    quint16 answerPort = 4951;

    // Every datagram received.
    struct Query
    {
        QByteArray bytes;
        QHostAddress from;
        quint16 fromPort = 0;
        QHostAddress to;
    };
    std::vector<Query> queries;

    // The text of one reply from the unit's settings.
    QByteArray replyText(Reply form) const;

private:
    void readQueries();

    SimUnit &unit_;
    QUdpSocket *listen_ = nullptr;
    QUdpSocket *answer_ = nullptr;
};
