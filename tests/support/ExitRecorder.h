#pragma once

#include "platform/ProgramExit.h"

// Records requests to end the program instead of ending it. Installs itself while it lives.
class ExitRecorder
{
public:
    ExitRecorder() { ProgramExit::resetRequests(); ProgramExit::setHandler([] {}); }
    ~ExitRecorder() { ProgramExit::setHandler(nullptr); ProgramExit::resetRequests(); }
    int count() const { return ProgramExit::requests(); }
    // The program's end a test hands a link it builds: a request counted here.
    static void end() { ProgramExit::end(); }
};
