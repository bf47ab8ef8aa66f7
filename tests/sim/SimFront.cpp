#include "sim/SimFront.h"

SimFront::Received SimFront::receive(SimUnit &unit, SimTransport transport, const QString &line,
                                     const QByteArray &raw, bool passwordPrefix)
{
    auto l = unit.lock();
    Received r;
    r.command = line;
    if (passwordPrefix && line.startsWith(QLatin1String("PWD="))) {
        const qsizetype semi = line.indexOf(u';');
        const QString given = semi < 0 ? line.mid(4) : line.mid(4, semi - 4);
        r.command = semi < 0 ? QString() : line.mid(semi + 1);
        r.passwordOk = given == unit.network.password;
    }
    unit.record(transport, r.command, raw);
    return r;
}

std::optional<QString> SimFront::answer(SimUnit &unit, const Received &received, bool passwordPrefix)
{
    auto l = unit.lock();
    if (unit.knobs.silent)
        return std::nullopt;
    if (passwordPrefix && unit.network.passwordRequired && !received.passwordOk)
        return QStringLiteral("Incorrect Password");
    if (unit.knobs.emptyReply)
        return QString();
    if (unit.knobs.garbledReply)
        return QStringLiteral("\x01#?garbled?#");
    return unit.answerText(received.command);
}
