#pragma once

#include "platform/ProcessLauncher.h"

#include <vector>

// Records every start instead of starting anything; answers with `succeeds`.
// `programFile` stands for this program's own file. Installs itself while it lives.
class RecordingLauncher : public ProcessLauncher
{
public:
    struct Call
    {
        QString program;
        QStringList arguments;
    };
    RecordingLauncher() { ProcessLauncher::set(this); }
    ~RecordingLauncher() override { ProcessLauncher::set(nullptr); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        calls.push_back({program, arguments});
        return succeeds;
    }
    QString ownProgramFile() override { return programFile; }

    std::vector<Call> calls;
    bool succeeds = true;
    QString programFile = QStringLiteral("/opt/switchcontrol/switchcontrol");
};
