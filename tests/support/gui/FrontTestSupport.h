#pragma once

#include "app/App.h"
#include "platform/NetEnvironmentTable.h"
#include "sim/FakeHidBackend.h"
#include "host/WindowHost.h"
#include "startup/StartForm.h"
#include "support/ExitRecorder.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestHelpers.h"
#include "support/gui/WindowOpenings.h"
#include "support/SearchPortsLock.h"
#include "support/SimRig.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <ostream>


// A fresh run: program state cleared, scripted boxes, the end of the program
// recorded, the simulated unit's rig with its USB bus (empty unless a test
// plugs units in; no test reaches a real device) and its network fronts (none
// running unless a test starts them), the loopback as the only network.
class FrontTest : public ::testing::Test
{
protected:
    FrontTest()
        : net_(QStringLiteral("127.0.0.1"), {{{127, 0, 0, 1}, {255, 0, 0, 0}}})
    {
        freshRun();
        NetEnvironment::set(&net_);
    }
    ~FrontTest() override
    {
        App::instance().reset();
        NetEnvironment::set(nullptr);
    }

    // A fresh run. These suites are about the start window: the main control
    // window it opens is a stand-in that talks to no unit (it has suites of its own).
    void freshRun()
    {
        App::instance().reset();
        App::instance().setWindowFactory(WindowKind::Form2, [] { return new QWidget; });
        // The firmware window's own load connects to the unit; these suites are about the start window.
        App::instance().setWindowFactory(WindowKind::FirmwareInfoForm, [] { return new QWidget; });
        openings_.watch();
    }

    StartForm *showStartForm()
    {
        // These suites end at the start window's request: the single-switch
        // windows it opens have suites of their own.
        for (WindowKind k : {WindowKind::TestForm_1to2, WindowKind::TestForm_1to4, WindowKind::TestForm_1to8,
                             WindowKind::TestForm_1to16})
            openings_.setFactory(k, {});
        App::instance().showWindow(WindowKind::StartForm);
        return App::instance().startForm();
    }
    static AppState &state() { return App::state(); }
    // The windows this run asked for, each with the program state of that moment.
    const std::vector<WindowOpenings::Opening> &requests() const { return openings_.all(); }

    // The windows and the shared USB objects are gone (destructor above)
    // before the bus they use.
    SimRig rig;
    FakeHidBackend &hid = rig.hid;
    ScriptedDialogs dialogs;
    WindowOpenings openings_;
    ExitRecorder exits;
    NetEnvironmentTable net_;
};
