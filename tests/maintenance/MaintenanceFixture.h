#pragma once

#include "support/FirmwareFileSupport.h"
#include "app/App.h"
#include "devicelink/HidProtocol.h"
#include "devicelink/USB_Control.h"
#include "host/MainWindowView.h"
#include "host/SwitchWindowPoll.h"
#include "host/WindowHost.h"
#include "platform/EventPump.h"
#include "platform/TimerPause.h"
#include "sim/SimBootLoader.h"
#include "sim/SimUnit.h"
#include "support/ExitRecorder.h"
#include "support/FakeTime.h"
#include "support/GivenFileChooser.h"
#include "support/HidReportBytes.h"
#include "support/RecordingLauncher.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestHelpers.h"
#include "support/SimRig.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>


// A stand-in for a window built elsewhere: named as its kind, with the poll
// timer the firmware upload stops, running.
class StandInWindow : public QWidget
{
public:
    StandInWindow(WindowKind kind, const char *timerName)
    {
        setObjectName(windowKindName(kind));
        if (timerName) {
            timer = new QTimer(this);
            timer->setObjectName(QString::fromLatin1(timerName));
            timer->start(100000);
        }
    }
    QTimer *timer = nullptr;

protected:
    bool pauseTimer() { return timer && TimerPause::pause(*timer); }
};

// The main control window's stand-in: the master's model name the firmware
// window shows in demo mode, its heartbeat Timer1, and its own USB object
// (the one given, else one no one has connected).
class StandInMainWindow : public StandInWindow, public MainWindowView
{
public:
    explicit StandInMainWindow(USB_Control *usb = nullptr) : StandInWindow(WindowKind::Form2, "Timer1"), usb_(usb) {}
    QString masterModelName() const override { return QStringLiteral("USB-2SP2T-DCH"); }
    QString masterSerialNumber() const override { return QString(); }
    QString selectedModelName() const override { return QString(); }
    QString selectedSerialNumber() const override { return QString(); }
    QString selectedAddressText() const override { return QString(); }
    bool pauseHeartbeat() override { return pauseTimer(); }
    void resumeHeartbeat() override { timer->start(); }
    USB_Control &usb() override { return usb_ ? *usb_ : own_; }

private:
    USB_Control *usb_;
    USB_Control own_;
};

// A single-switch window's stand-in, with its poll PSTimer.
class StandInSwitchWindow : public StandInWindow, public SwitchWindowPoll
{
public:
    explicit StandInSwitchWindow(WindowKind kind) : StandInWindow(kind, "PSTimer") {}
    bool pausePoll() override { return pauseTimer(); }
    void resumePoll() override { timer->start(); }
};

// Fake time, the rig's HID bus with its unit and the unit's boot loader, scripted
// boxes, the program's end recorded, a file chooser and a process launcher
// that only record, and stand-ins for the windows that open the firmware and
// settings windows.
class MaintenanceTest : public ::testing::Test
{
protected:
    FakeTime time;
    SimRig rig;
    FakeHidBackend &hid = rig.hid;
    std::unique_ptr<SimBootLoader> boot;
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    GivenFileChooser chooser;
    RecordingLauncher launcher;
    QTemporaryDir dir;

    void SetUp() override
    {
        App::instance().reset();
        App::instance().setWindowFactory(WindowKind::Form2, [] { return new StandInMainWindow; });
        App::instance().setWindowFactory(WindowKind::StartForm, [] { return new StandInWindow(WindowKind::StartForm, nullptr); });
        for (WindowKind kind : {WindowKind::TestForm_1to4, WindowKind::TestForm_1to2})
            App::instance().setWindowFactory(kind, [kind] { return new StandInSwitchWindow(kind); });
        unit().master().serialNumber = QStringLiteral("11401250001");
        unit().master().modelName = QStringLiteral("USB-1SP4T-A63");
        firstDevice = &rig.plugUsb();
        boot = std::make_unique<SimBootLoader>(hid, unit(), *firstDevice);
    }
    void TearDown() override
    {
        App::instance().reset();
        boot.reset();
        EventPump::setHook(nullptr);
    }

    FakeHidBackend::Device *firstDevice = nullptr;
    SimUnit &unit() { return rig.unit; }
    SimUnit &plugUnit(const QString &sn, const QString &model) { return rig.plugUsbUnit(sn, model); }
    AppState &state() { return WindowHost::get().state(); }
    QWidget *open(WindowKind k) { return WindowHost::get().open(k); }
    QWidget *find(WindowKind k) { return WindowHost::get().find(k); }

    void forget() { rig.clearLogs(); }
    static std::vector<QByteArray> reports(const SimUnit &u) { return u.received(SimTransport::Hid); }
    std::vector<QByteArray> reports() { return reports(unit()); }

    QString writeFile(const QString &name, const QByteArray &content)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }
};

inline QByteArray asBytes(const HidReport &r) { return QByteArray(reinterpret_cast<const char *>(r.data()), int(r.size())); }
