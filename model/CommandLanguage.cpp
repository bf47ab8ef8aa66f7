#include "model/CommandLanguage.h"

QString CommandLanguage::addressPrefix(int chainAddress)
{
    return QStringLiteral(":%1").arg(chainAddress, 2, 10, QLatin1Char('0'));
}

QString CommandLanguage::addressed(int chainAddress, const QString &command)
{
    return addressPrefix(chainAddress) + command;
}

QString CommandLanguage::valueFrom5th(const QString &reply)
{
    return reply.size() < 5 ? QString() : reply.mid(4);
}

QString CommandLanguage::valueFrom5th(const QString &reply, int count)
{
    return reply.size() < 5 ? QString() : reply.mid(4, count);
}

bool CommandLanguage::isIllegalReply(const QString &reply)
{
    return reply.contains(QLatin1String("legal"));
}

bool CommandLanguage::isAcknowledged(const QString &reply)
{
    return reply.size() >= 5 && reply.at(4) == QLatin1Char('1');
}
