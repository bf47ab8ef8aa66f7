/*
 * Builds the external updater's program path and its single argument from this program's own file
 * and the firmware file, and tells whether that program is an executable file.
 */
#include "maintenance/UpdaterCommand.h"

#include <QFileInfo>

UpdaterCommand UpdaterCommand::build(const QString &ownProgramFile, const QString &firmwareFile)
{
    const QFileInfo own(ownProgramFile);
    const QString folder = own.absolutePath();
    UpdaterCommand c;
    c.program = folder + QStringLiteral("/UpgradeFirmware.exe");
    c.argument = QStringLiteral("FILE$?") + firmwareFile + QStringLiteral("GUI$?") + folder + QLatin1Char('\\') +
                 own.completeBaseName();
    return c;
}

bool UpdaterCommand::startable() const
{
    const QFileInfo f(program);
    return f.isFile() && f.isExecutable();
}
