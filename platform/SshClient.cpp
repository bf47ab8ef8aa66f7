/*
 * Returns the path set through setKnownHostsPath() when it is not empty, or else known_hosts in
 * Qt's writable application configuration folder.
 */
#include "platform/SshClient.h"

#include <QStandardPaths>

namespace {
QString &overridePath()
{
    static QString p;
    return p;
}
} // namespace

QString SshClient::knownHostsPath()
{
    if (!overridePath().isEmpty())
        return overridePath();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/known_hosts");
}

void SshClient::setKnownHostsPath(const QString &path) { overridePath() = path; }
