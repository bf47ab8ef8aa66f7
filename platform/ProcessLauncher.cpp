/*
 * Returns the launcher installed by set(), or else a QtProcessLauncher made on first use. That
 * launcher starts programs detached through QProcess and reports the application's own file path.
 */
#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QProcess>

namespace {
class QtProcessLauncher : public ProcessLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    QString ownProgramFile() override { return QCoreApplication::applicationFilePath(); }
};

ProcessLauncher *&current()
{
    static ProcessLauncher *p = nullptr;
    return p;
}
} // namespace

ProcessLauncher &ProcessLauncher::get()
{
    static QtProcessLauncher real;
    return current() ? *current() : real;
}

void ProcessLauncher::set(ProcessLauncher *launcher) { current() = launcher; }
