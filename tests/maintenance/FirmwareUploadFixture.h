/*
 * Test fixture for firmware uploads on the simulated rig. openFrom sets up an opener window and
 * the firmware info window. objcopyFile and mainWindowFile make Intel HEX files, and update picks
 * one through the stubbed file chooser by clicking the info window's "Command1". Tests compare
 * bootRecords(), what the boot loader received, against recordReports(), one report per record
 * split from the file text.
 */
#pragma once

#include "MaintenanceFixture.h"
#include "maintenance/FWForm.h"
#include "maintenance/FirmwareFile.h"
#include "maintenance/FirmwareInfoForm.h"
#include "model/LinkModes.h"

#include <QProcess>
#include <QRandomGenerator>

// The firmware windows on the rig: the firmware window opened from a stand-in
// opener, firmware files made by objcopy, and the records as the boot loader
// should receive them.
namespace firmware_test {

const QString kSuccess = QStringLiteral("The new firmware was succesfully updated\nThe program will restart ...");
const QString kUpdateError = QStringLiteral("Error while trying to update firmware - Program will shut down");
const QString kConnectionError = QStringLiteral("Error Ocurred while trying to create a connection to USB Port");
const QString kUnplug = QStringLiteral("Please unplug all USB Devices - except the target one");
const QByteArray kMark = reportBytes({HidProtocol::EepromWrite, 0xA5, 255, 1, 'Y'});
const QByteArray kUnmark = reportBytes({HidProtocol::EepromWrite, 0xA5, 255, 1, 0});
const QByteArray kReset = reportBytes({HidProtocol::Reset, 0x52, 0x53, 0x54});

using Answer = SimBootLoader::Answer;

class FirmwareUploadTest : public MaintenanceTest
{
protected:
    QPointer<QWidget> opener;
    QPointer<QWidget> info;

    void openFrom(WindowKind kind, bool recovery = false)
    {
        state().TransportMode = TransportModes::Usb;
        // Form2InUse is -1 only when the opener is the main control window, otherwise 0.
        state().Form2InUse = kind == WindowKind::Form2 ? -1 : 0;
        // Recovery starts the simulated unit in its boot loader and sets FirmwareRecovery before
        // any window opens.
        if (recovery) {
            boot->startInBootLoader();
            state().FirmwareRecovery = -1;
        }
        opener = open(kind);
        state().setOpener(opener, kind);
        // The start window stays enabled; every other opener is disabled, as its firmware link
        // does.
        if (kind != WindowKind::StartForm)
            opener->setEnabled(false);
        info = open(WindowKind::FirmwareInfoForm);
        ASSERT_NE(info, nullptr);
        forget();
    }

    // An Intel HEX file made by objcopy from `bytes` random bytes.
    QString objcopyFile(int bytes, const QString &name)
    {
        QByteArray bin(bytes, '\0');
        for (char &c : bin)
            c = char(QRandomGenerator::global()->bounded(256));
        const QString binPath = writeFile(QStringLiteral("image.bin"), bin);
        const QString hexPath = dir.filePath(name);
        // objcopy must be on the PATH; a non-zero exit fails the test but the path is still
        // returned.
        EXPECT_EQ(QProcess::execute(QStringLiteral("objcopy"),
                                    {QStringLiteral("-I"), QStringLiteral("binary"), QStringLiteral("-O"),
                                     QStringLiteral("ihex"), binPath, hexPath}),
                  0);
        return hexPath;
    }
    // The default 100 bytes give seven records: six of 16 bytes and one of 4.
    QString mainWindowFile(int bytes = 100) { return objcopyFile(bytes, QStringLiteral("SolidState_QR_Firmware_C2.hex")); }

    static QByteArray content(const QString &path)
    {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    static std::vector<QByteArray> recordReports(const QByteArray &text)
    {
        std::vector<QByteArray> out;
        // One expected report per split record, in file order.
        for (const auto &r : FirmwareFile::split(text).records)
            out.push_back(asBytes(FirmwareFile::reportOf(r.text)));
        return out;
    }
    std::vector<QByteArray> bootRecords() const
    {
        std::vector<QByteArray> out;
        for (const HidReport &r : boot->records)
            out.push_back(asBytes(r));
        return out;
    }

    void update(const QString &path)
    {
        // An empty path acts as a cancelled chooser, and nothing is sent.
        chooser.path = path;
        click(info, "Command1");
    }
};

} // namespace firmware_test
