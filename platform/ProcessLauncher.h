#pragma once

#include <QString>
#include <QStringList>

// Starts another program: the program file and its arguments as they are,
// never through a shell, so nothing in a path or an argument is read as a
// command. Tests put in a launcher that records the call.
class ProcessLauncher
{
public:
    virtual ~ProcessLauncher() = default;
    // True when the program was started.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
    // The full path of this program's own file.
    virtual QString ownProgramFile() = 0;

    static ProcessLauncher &get();
    // nullptr restores the real launcher (QProcess::startDetached).
    static void set(ProcessLauncher *launcher);
};
