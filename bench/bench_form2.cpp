// The main window's own cost for a module selection and a heartbeat tick,
// over the simulated HID bus with a unit that answers at once, beside the
// time the window needs for one repaint. A selection of a 4SP2T module is 19
// exchanges (identity, four read-backs, four probes, each read-back and probe
// after the connect check); its own work should fit in one 16 ms frame.

#include "app/App.h"
#include "mainwindow/Form2.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimChain.h"
#include "sim/SimUnit.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QMetaObject>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// A 4SP2T master with two slaves on the bus and the main window open on it.
struct MainWindowRig
{
    FakeHidBackend hid;
    SimUnit unit;
    SimChain chain{unit, {QStringLiteral("USB-4SP2T-517H"), QStringLiteral("USB-1SP16T-92H"),
                          QStringLiteral("USB-2SP2T-LFH")}};
    Form2 *form = nullptr;
    QListWidget *list = nullptr;
    QTimer *heartbeat = nullptr; // the window's Timer1

    MainWindowRig()
    {
        App::instance().reset();
        hid.plug(unit);
        AppState &s = App::state();
        s.TransportMode = 1;
        s.MasterSN = unit.master().serialNumber;
        form = qobject_cast<Form2 *>(App::instance().showWindow(WindowKind::Form2));
        if (form) {
            heartbeat = form->findChild<QTimer *>(QStringLiteral("Timer1"));
            heartbeat->stop();
            list = form->findChild<QListWidget *>(QStringLiteral("List1"));
        }
    }
    ~MainWindowRig() { App::instance().reset(); }
    bool ready() const { return form && list && list->count() == 3; }
};

void BM_Form2_Select4SP2T(benchmark::State &state)
{
    MainWindowRig rig;
    if (!rig.ready()) {
        state.SkipWithError("the window did not enumerate the chain");
        return;
    }
    // A mouse click on the selected line selects it anew, as the user's does.
    const QPointF at = rig.list->visualItemRect(rig.list->item(0)).center();
    const QPointF global = rig.list->viewport()->mapToGlobal(at);
    for (auto _ : state) {
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(rig.list->viewport(), &press);
        QCoreApplication::sendEvent(rig.list->viewport(), &release);
        rig.unit.clearLog();
    }
    state.counters["exchanges"] = 19;
}
BENCHMARK(BM_Form2_Select4SP2T)->Unit(benchmark::kMicrosecond);

void BM_Form2_HeartbeatTick(benchmark::State &state)
{
    MainWindowRig rig;
    if (!rig.ready()) {
        state.SkipWithError("the window did not enumerate the chain");
        return;
    }
    for (auto _ : state) {
        QMetaObject::invokeMethod(rig.heartbeat, "timeout", Qt::DirectConnection);
        rig.unit.clearLog();
    }
}
BENCHMARK(BM_Form2_HeartbeatTick)->Unit(benchmark::kMicrosecond);

void BM_Form2_Repaint(benchmark::State &state)
{
    MainWindowRig rig;
    if (!rig.ready()) {
        state.SkipWithError("the window did not enumerate the chain");
        return;
    }
    // grab() paints the whole window into a pixmap, as one repaint of it on screen.
    for (auto _ : state)
        benchmark::DoNotOptimize(rig.form->grab());
}
BENCHMARK(BM_Form2_Repaint)->Unit(benchmark::kMicrosecond);

} // namespace
