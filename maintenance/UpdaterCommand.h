#pragma once

#include <QString>

// The hand-over to the external updater: its program file beside this
// program's own file, and the one argument it takes, "FILE$?" and the
// firmware file's full path, "GUI$?", this program's folder, a backslash and
// this program's file name without its extension. The argument goes to the
// updater as one argument exactly as built: no quoting, no shell.
struct UpdaterCommand
{
    QString program;
    QString argument;

    static UpdaterCommand build(const QString &ownProgramFile, const QString &firmwareFile);
    // The updater can be started: an executable file.
    bool startable() const;
};
