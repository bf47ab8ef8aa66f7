#pragma once

#include "app/App.h"
#include "devicelink/ETR_Switch.h"
#include "devicelink/HidProtocol.h"
#include "devicelink/USB_Control.h"
#include "host/SequenceWindowSetup.h"
#include "support/EthernetTestLimits.h"
#include "support/ExitRecorder.h"
#include "platform/gui/Twips.h"
#include "support/ScriptedDialogs.h"
#include "support/WindowTestHelpers.h"
#include "support/SimRig.h"
#include "switchwindows/SwitchRules.h"
#include "switchwindows/SwitchSchematic.h"
#include "switchwindows/SwitchWindow.h"
#include "model/LinkModes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>


// A sequence window's stand-in: its labels and mode boxes (made by the test,
// named as in the window) set as the window sets them for its opener.
class SequenceSetupStandIn : public QWidget, public SequenceWindowSetup
{
public:
    void showUnit(const QString &modelName, const QString &serialNumber) override
    {
        findChild<QLabel *>(QStringLiteral("ModelName"))->setText(modelName);
        findChild<QLabel *>(QStringLiteral("SN"))->setText(serialNumber);
    }
    void allowPcControlOnly() override
    {
        findChild<QCheckBox *>(QStringLiteral("Check6"))->setEnabled(false);
        auto *pc = findChild<QCheckBox *>(QStringLiteral("Check2"));
        pc->setEnabled(false);
        pc->setChecked(true);
    }
};

// Scripted boxes that can act while a box is up (the user replugs the unit
// before pressing OK).
class BoxHookDialogs : public ScriptedDialogs
{
public:
    std::function<void(const QString &)> onBox;
    Answer message(const QString &text, Buttons buttons, Icon icon, const QString &title) override
    {
        if (onBox)
            onBox(text);
        return ScriptedDialogs::message(text, buttons, icon, title);
    }
};


// The note under the position buttons, by what became of a position the unit did not take.
inline const QString kNoteOutOfReach = QStringLiteral(
    "Not sent: over Ethernet the unit can be set to J1 to J4 only. Shown: the last position the unit took.");
inline const QString kNoteNotConfirmed =
    QStringLiteral("Sent, but the unit did not confirm it. Shown: the last position the unit took.");

enum class Via { Usb, Http, Demo };

inline const char *viaName(Via v) { return v == Via::Usb ? "USB" : v == Via::Http ? "HTTP" : "demo"; }

// A fresh run with the rig's unit on the USB bus and its HTTP front on
// loopback; the program state as the start window leaves it for the chosen
// transport.
class SwitchWindowTest : public ::testing::Test
{
protected:
    SwitchWindowTest()
    {
        App::instance().reset();
        unit.master().serialNumber = QStringLiteral("11707060031");
        for (const char *sw : {"SP2T", "SP8T", "SP16T"})
            unit.master().switchStates[QLatin1String(sw)] = QStringLiteral("0");
        unit.network.password = QStringLiteral("abc");
    }
    ~SwitchWindowTest() override { App::instance().reset(); }

    void SetUp() override { ASSERT_TRUE(rig.start(SimRig::Http)); }

    static AppState &state() { return App::state(); }

    // The program state for a window reached over `via`.
    void prepare(Via via, const QString &model = QString())
    {
        if (!model.isEmpty())
            unit.master().modelName = model;
        AppState &s = state();
        s.AppCaption = QStringLiteral("Zentriq - Solid State Switch Controller   ( Ver D7 )");
        s.DeviceSN = unit.master().serialNumber;
        if (via == Via::Demo) {
            s.DemoChosen = -1;
            s.TransportMode = TransportModes::Demo;
        } else if (via == Via::Usb) {
            s.TransportMode = TransportModes::Usb;
        } else {
            s.TransportMode = TransportModes::Ethernet;
            s.EthConnected = -1;
            s.EthProtocol = EthProtocols::Http;
            ETR_Switch &etr = App::ETR_Main();
            etr.DeviceIPAddress = QStringLiteral("127.0.0.1");
            etr.DeviceHttpPort = http.portText();
            etr.PreferedProtocol = EthProtocols::Http;
            etr.DevicePWD = QStringLiteral("PWD=abc;");
            unit.network.passwordRequired = true;
            useTestLimits(etr.limits());
        }
    }

    // Opens the window as the start window does and lets its load and first
    // activation run; the unit's log is cleared afterwards.
    SwitchWindow *open(WindowKind kind, bool clearLog = true)
    {
        QPointer<SwitchWindow> w = qobject_cast<SwitchWindow *>(App::instance().showWindow(kind));
        EXPECT_NE(w, nullptr);
        // Until the window has become the active one (its activation ran), or
        // has gone again (the recovery).
        waitFor([&] { return !w || !w->isVisible() || QApplication::activeWindow() == w; });
        settle();
        // The tests run the poll themselves.
        if (w)
            timer(w)->stop();
        if (clearLog)
            unit.clearLog();
        return w.data();
    }

    static QTimer *timer(QWidget *w) { return w->findChild<QTimer *>(QStringLiteral("PSTimer")); }
    static SwitchSchematic *schematic(QWidget *w) { return w->findChild<SwitchSchematic *>(); }
    template <class T = QWidget>
    static T *child(QWidget *w, const QString &name)
    {
        T *c = w->findChild<T *>(name);
        EXPECT_NE(c, nullptr) << "no control " << name.toStdString();
        return c;
    }
    static QPushButton *positionButton(SwitchWindow *w, int index)
    {
        return child<QPushButton>(w, w->variant().buttonName(index));
    }
    static QColor colourOf(QPushButton *b) { return b->palette().color(QPalette::Button); }
    // The position whose button tells a screen reader it is the one shown
    // (connected to COM, or every port on its termination): -1 for none, -2
    // when more than one does.
    static int markedPosition(SwitchWindow *w)
    {
        int marked = -1;
        for (int i = 0; i < int(w->variant().captions.size()); ++i) {
            const QString heard = positionButton(w, i)->accessibleDescription();
            if (heard == QLatin1String("Connected to COM") || heard.startsWith(QLatin1String("Selected:")))
                marked = marked == -1 ? i : -2;
        }
        return marked;
    }
    // A point of the window, in twips, in the pixels of its drawn switch: 15
    // twips a pixel from the corner of the drawing's bounds.
    static QPointF drawnAt(SwitchWindow *w, int x, int y)
    {
        const TwRect b = SchematicGeometry::of(w->variant()).bounds();
        return {(x - b.x) / 15.0, (y - b.y) / 15.0};
    }
    // The port whose path the drawn switch shows closed to COM (its closed
    // blade drawn in the lit green): 0 for none, -1 when more than one is.
    static int drawnPort(SwitchWindow *w)
    {
        const QImage img = schematic(w)->grab().toImage();
        const QColor green = bgr(SwitchColours::kLit);
        int drawn = 0;
        for (const SchematicPath &path : SchematicGeometry::of(w->variant()).paths) {
            const TwLine &blade = path.closedBlade;
            const QPointF c = drawnAt(w, (blade.x1 + blade.x2) / 2, (blade.y1 + blade.y2) / 2);
            bool lit = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    lit = lit || img.pixelColor(int(c.x()) + dx, int(c.y()) + dy) == green;
            if (lit)
                drawn = drawn == 0 ? path.port : -1;
        }
        return drawn;
    }
    static QString text(QWidget *w, const char *name) { return child<QLabel>(w, QLatin1String(name))->text(); }

    std::vector<QString> sent(SimTransport t) const { return unit.texts(t); }
    bool nothingReceived() const
    {
        auto l = unit.lock();
        return unit.log.empty();
    }
    // The opcodes of the HID reports the unit received.
    std::vector<int> hidOpcodes() const
    {
        auto l = unit.lock();
        std::vector<int> out;
        for (const auto &r : unit.log)
            if (r.transport == SimTransport::Hid && r.bytes.size() > 1)
                out.push_back(uint8_t(r.bytes[1]));
        return out;
    }
    std::vector<QByteArray> httpRequests() const
    {
        auto l = unit.lock();
        std::vector<QByteArray> out;
        for (const auto &r : unit.log)
            if (r.transport == SimTransport::Http)
                out.push_back(r.bytes);
        return out;
    }
    // The unit answers `command` exactly with `reply`.
    void answer(const QString &command, const QString &reply)
    {
        unit.addTextHandler([command, reply](SimUnit &, int, const QString &c) -> std::optional<QString> {
            if (c == command)
                return reply;
            return std::nullopt;
        });
    }

    SimRig rig;
    SimUnit &unit = rig.unit;
    FakeHidBackend &hid = rig.hid;
    SimHttpServer &http = rig.http();
    FakeHidBackend::Device *device = &rig.plugUsb();
    BoxHookDialogs dialogs;
    ExitRecorder exits;
};
