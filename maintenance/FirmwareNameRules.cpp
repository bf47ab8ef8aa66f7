/*
 * Decides whether a chosen firmware path may be sent, and by which route. A unit whose firmware
 * text carries the extended ID goes to the external updater and needs only its rule text and the
 * HEX ending. Any other unit needs a prefix from the list for the current window set, skipped in a
 * recovery, and then the HEX ending.
 */
#include "maintenance/FirmwareNameRules.h"

#include "devicelink/HidProtocol.h"

#include <QStringList>

namespace {
const QString kIllegalFile = QStringLiteral("Illegal Firmware file");
const QString kIllegalHex = QStringLiteral("Illegal Firmware HEX file");

// Prefixes of the in-program update: with the main control window, and without it.
const QStringList kMainWindowPrefixes = {QStringLiteral("SolidState_QR_Firmware_"),
                                         QStringLiteral("SolidState_KT-305_Firmware_"),
                                         QStringLiteral("TQ_RFSwitch_KT-305_Firmware_")};
const QStringList kSingleWindowPrefixes = {QStringLiteral("SolidState_Unit_Firmware_")};
} // namespace

QString FirmwareNameRules::ownName(const QString &path)
{
    // With no '/', lastIndexOf gives -1, so mid(0) returns the whole path; "a/b.hex" gives
    // "b.hex".
    return path.mid(path.lastIndexOf(u'/') + 1);
}

bool FirmwareNameRules::endsInHex(const QString &path)
{
    // A path shorter than three characters is returned whole by right(3), so it fails.
    return path.right(3).toUpper() == QLatin1String("HEX");
}

FirmwareNameRules::Verdict FirmwareNameRules::judge(const QString &path, const QString &firmwareText, bool form2InUse,
                                                    bool recovery)
{
    Verdict v;
    if (firmwareText.contains(QStringLiteral("ID") + QString::number(HidProtocol::kExtendedIdByte))) {
        v.route = Route::ExternalUpdater;
        // This text may stand anywhere in the path, not only at the start of the file's name.
        if (!path.contains(QLatin1String("SolidState_QR_32_Firmware_")) || !endsInHex(path))
            v.refusal = kIllegalFile;
        return v;
    }
    // A recovery skips the prefix check but still needs the HEX ending below.
    if (!recovery) {
        const QString name = ownName(path);
        const QStringList &prefixes = form2InUse ? kMainWindowPrefixes : kSingleWindowPrefixes;
        bool any = false;
        for (const QString &p : prefixes)
            any = any || name.startsWith(p);
        if (!any) {
            v.refusal = kIllegalFile;
            return v;
        }
    }
    if (!endsInHex(path))
        v.refusal = kIllegalHex;
    return v;
}
