#pragma once

#include "app/App.h"
#include "devicelink/ETR_Switch.h"
#include "mainwindow/Form2.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimChain.h"
#include "sim/SimUnit.h"
#include "support/ExitRecorder.h"
#include "support/FakeTime.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestHelpers.h"
#include "platform/gui/Twips.h"
#include "platform/SshClient.h"
#include "sim/SimHttpServer.h"
#include "sim/SimTcpServer.h"
#include "sim/SimTelnetServer.h"
#include "model/LinkModes.h"

#include <QCoreApplication>

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>


// The main window over a simulated chain on a simulated HID bus (fake time:
// the unit answers at once and nothing really sleeps).
class Form2Test : public ::testing::Test
{
protected:
    Form2Test() { App::instance().reset(); }
    ~Form2Test() override { App::instance().reset(); }

    static AppState &state() { return App::state(); }

    // A master of `models[0]` with a slave for each further model, on the bus.
    void chainOf(const QStringList &models)
    {
        chain = std::make_unique<SimChain>(unit, models);
        dev = &hid.plug(unit);
    }
    void usbMode()
    {
        state().TransportMode = TransportModes::Usb;
        state().MasterSN = unit.master().serialNumber;
        state().DeviceSN = unit.master().serialNumber;
    }
    void demoMode(const QString &model, int slaves)
    {
        state().TransportMode = TransportModes::Demo;
        state().DemoMode = -1;
        state().DemoChosen = -1;
        state().DemoModel = model;
        state().DemoSlaves = int16_t(slaves);
    }
    Form2 *open()
    {
        form = qobject_cast<Form2 *>(App::instance().showWindow(WindowKind::Form2));
        EXPECT_NE(form, nullptr);
        if (form)
            child<QTimer>(form, "Timer1")->stop(); // the tests drive the heartbeat themselves, tick by tick
        return form;
    }

    // The text commands the unit received over HID (the typed opcodes left out).
    QStringList hidTexts() const
    {
        QStringList out;
        for (const QString &t : unit.texts(SimTransport::Hid))
            if (!t.isEmpty())
                out << t;
        return out;
    }
    // The opcodes of every HID report, in order.
    std::vector<int> opcodes() const
    {
        std::vector<int> out;
        auto l = unit.lock();
        for (const SimRecord &r : unit.log)
            if (r.transport == SimTransport::Hid)
                out.push_back(uint8_t(r.bytes[1]));
        return out;
    }

    QLabel *label(const QString &name) const { return child<QLabel>(form, name); }
    QString text(const QString &name) const { return label(name)->text(); }
    QPushButton *button(const QString &name) const { return child<QPushButton>(form, name); }
    void click(const QString &name) const { button(name)->click(); }
    QFrame *frame(const QString &name) const { return child<QFrame>(form, name); }
    QListWidget *list(const QString &name = QStringLiteral("List1")) const { return child<QListWidget>(form, name); }
    QStringList lines(const QString &name = QStringLiteral("List1")) const
    {
        QStringList out;
        QListWidget *l = list(name);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Selects a line of the module list as the user does: a mouse click on it.
    void select(int row)
    {
        QListWidget *l = list();
        QListWidgetItem *item = l->item(row);
        ASSERT_NE(item, nullptr);
        l->scrollToItem(item);
        const QPointF at = l->visualItemRect(item).center();
        const QPointF global = l->viewport()->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(l->viewport(), &press);
        QCoreApplication::sendEvent(l->viewport(), &release);
    }
    // The background of a button or a label.
    static QColor buttonColour(QPushButton *b) { return b->palette().color(QPalette::Button); }
    static QColor background(QLabel *l) { return l->palette().color(QPalette::Window); }
    // The index of every green button of an array.
    std::vector<int> lit(const QString &array, int count) const
    {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            if (buttonColour(button(QStringLiteral("%1_%2").arg(array).arg(i))) == bgr(0x00C000))
                out.push_back(i);
        return out;
    }
    // One heartbeat tick, as the timer runs it.
    void tick() { QMetaObject::invokeMethod(child<QTimer>(form, "Timer1"), "timeout", Qt::DirectConnection); }

    FakeTime time;
    FakeHidBackend hid;
    ScriptedDialogs dialogs;
    ExitRecorder exits;
    SimUnit unit;
    std::unique_ptr<SimChain> chain;
    FakeHidBackend::Device *dev = nullptr;
    Form2 *form = nullptr;
};

// The main window over Ethernet: the simulated unit's HTTP and Telnet fronts
// on loopback and a known-hosts file of the test's own.
class Form2NetTest : public Form2Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(http.start());
        ASSERT_TRUE(telnet.start());
        ASSERT_TRUE(dir.isValid());
        SshClient::setKnownHostsPath(dir.filePath(QStringLiteral("known_hosts")));
    }
    void TearDown() override { SshClient::setKnownHostsPath(QString()); }
    // The program state and ETR_Main as the start window leaves them after
    // an Ethernet start by `protocol`, with the unit's password when given.
    void ethernetMode(int protocol, const QString &password = QString())
    {
        AppState &s = state();
        s.TransportMode = TransportModes::Ethernet;
        s.EthProtocol = int16_t(protocol);
        s.EthConnected = -1;
        s.MasterSN = unit.master().serialNumber;
        ETR_Switch &e = App::ETR_Main();
        e.DeviceIPAddress = QStringLiteral("127.0.0.1");
        e.DeviceHttpPort = http.portText();
        e.DeviceTelnetPort = telnet.portText();
        e.DeviceSSHPort = SimTcpServer::unusedPort();
        e.PreferedProtocol = int16_t(protocol);
        e.DevicePWD = password.isEmpty() ? QString() : QStringLiteral("PWD=") + password + QStringLiteral(";");
        if (!password.isEmpty()) {
            auto l = unit.lock();
            unit.network.password = password;
            unit.network.passwordRequired = true;
        }
    }

    SimHttpServer http{unit};
    SimTelnetServer telnet{unit};
    QTemporaryDir dir;
};
