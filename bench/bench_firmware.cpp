// The firmware upload's own cost per record: a 64 KiB image (4096 records of
// 16 bytes) uploaded by FirmwareUpdate, shown in FWForm, to a boot loader that answers at once,
// with the bar drawn and events pumped after every record, against the bare
// record exchange with the same boot loader. The difference per record is
// what the program adds to each USB exchange (about 1 ms on the wire).

#include "app/App.h"
#include "devicelink/USB_Control.h"
#include "host/WindowHost.h"
#include "maintenance/BootLoaderLink.h"
#include "maintenance/FWForm.h"
#include "maintenance/FirmwareFile.h"
#include "maintenance/FirmwareUpdate.h"
#include "sim/FakeHidBackend.h"
#include "sim/SimBootLoader.h"
#include "sim/SimUnit.h"
#include "support/ExitRecorder.h"
#include "support/FakeTime.h"
#include "support/ScriptedDialogs.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

QByteArray image64k()
{
    QByteArray f;
    for (int i = 0; i < 4096; ++i) {
        QByteArray b;
        b.append(char(16));
        b.append(char((i * 16) >> 8));
        b.append(char((i * 16) & 0xFF));
        b.append(char(0));
        for (int k = 0; k < 16; ++k)
            b.append(char(i + k));
        int sum = 0;
        for (char c : b)
            sum += uint8_t(c);
        b.append(char((0x100 - (sum & 0xFF)) & 0xFF));
        f += ':' + b.toHex().toUpper() + "\r\n";
    }
    return f + ":00000001FF\r\n";
}

struct Rig
{
    FakeTime time;
    FakeHidBackend hid;
    SimUnit unit;
    std::unique_ptr<SimBootLoader> boot;
    ScriptedDialogs dialogs;
    ExitRecorder exits;

    Rig()
    {
        App::instance().reset();
        App::instance().setWindowFactory(WindowKind::StartForm, [] { return new QWidget; });
        boot = std::make_unique<SimBootLoader>(hid, unit, hid.plug(unit));
        // The bare loop after the upload talks to the same boot loader: it
        // must not have gone off to run the new firmware meanwhile.
        boot->runsNewFirmwareAfterMs = -1;
        WindowHost::get().USB_FW().Connect();
    }
    ~Rig()
    {
        App::instance().reset();
        boot.reset();
    }
};

void BM_FirmwareUploadPerRecord(benchmark::State &state)
{
    const auto file = FirmwareFile::check(image64k());
    if (!file || file->records().size() != 4096) {
        state.SkipWithError("bad image");
        return;
    }
    double uploadNs = 0, bareNs = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        Rig rig;
        auto *fw = qobject_cast<FWForm *>(WindowHost::get().open(WindowKind::FWForm));
        FirmwareUpdate update(WindowHost::get(), *file, WindowKind::StartForm);
        update.setProgress(fw, fw);
        QElapsedTimer t;
        t.start();
        const FirmwareUpdate::Outcome outcome = update.run();
        uploadNs += double(t.nsecsElapsed());
        if (outcome != FirmwareUpdate::Outcome::Updated || rig.boot->records.size() != 4096) {
            state.SkipWithError("upload failed");
            return;
        }
        rig.boot->records.clear();
        rig.unit.clearLog();

        auto link = BootLoaderLink::open(rig.boot->device().path);
        if (!link) {
            state.SkipWithError("boot loader gone");
            return;
        }
        int accepted = 0;
        t.restart();
        for (const auto &r : file->records())
            accepted += link->sendRecord(FirmwareFile::reportOf(r.text)) == BootLoaderLink::kAccepted;
        bareNs += double(t.nsecsElapsed());
        if (accepted != 4096 || rig.boot->records.size() != 4096) {
            state.SkipWithError("bare exchange failed");
            return;
        }
        ++runs;
    }
    const double perRecordUpload = uploadNs / double(runs) / 4096.0 / 1e6;
    const double perRecordBare = bareNs / double(runs) / 4096.0 / 1e6;
    state.counters["upload_ms_per_record"] = perRecordUpload;
    state.counters["bare_ms_per_record"] = perRecordBare;
    state.counters["own_ms_per_record"] = perRecordUpload - perRecordBare;
}
BENCHMARK(BM_FirmwareUploadPerRecord)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace
