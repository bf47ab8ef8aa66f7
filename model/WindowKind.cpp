/*
 * Maps each window kind to its class name, which serves as the window's objectName.
 */
#include "model/WindowKind.h"

QString windowKindName(WindowKind k)
{
    // Each kind's case returns its enumerator's name as spelled. Count and any value outside the
    // enum fall through to an empty string.
    switch (k) {
    case WindowKind::StartForm: return QStringLiteral("StartForm");
    case WindowKind::ListForm: return QStringLiteral("ListForm");
    case WindowKind::EthernetFindDevicesForm: return QStringLiteral("EthernetFindDevicesForm");
    case WindowKind::Form2: return QStringLiteral("Form2");
    case WindowKind::TestForm_1to2: return QStringLiteral("TestForm_1to2");
    case WindowKind::TestForm_1to4: return QStringLiteral("TestForm_1to4");
    case WindowKind::TestForm_1to8: return QStringLiteral("TestForm_1to8");
    case WindowKind::TestForm_1to16: return QStringLiteral("TestForm_1to16");
    case WindowKind::SequenceForm1: return QStringLiteral("SequenceForm1");
    case WindowKind::SequenceForm2: return QStringLiteral("SequenceForm2");
    case WindowKind::BrowseForm: return QStringLiteral("BrowseForm");
    case WindowKind::EthernetForm: return QStringLiteral("EthernetForm");
    case WindowKind::FirmwareInfoForm: return QStringLiteral("FirmwareInfoForm");
    case WindowKind::FWForm: return QStringLiteral("FWForm");
    case WindowKind::Count: break;
    }
    return QString();
}
