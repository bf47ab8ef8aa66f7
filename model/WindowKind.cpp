#include "model/WindowKind.h"

QString windowKindName(WindowKind k)
{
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
    }
    return QString();
}

QString windowKindTitle(WindowKind k)
{
    switch (k) {
    case WindowKind::StartForm: return QStringLiteral("start window");
    case WindowKind::ListForm: return QStringLiteral("serial number list");
    case WindowKind::EthernetFindDevicesForm: return QStringLiteral("network search");
    case WindowKind::Form2: return QStringLiteral("main control window");
    case WindowKind::TestForm_1to2: return QStringLiteral("2-position switch window");
    case WindowKind::TestForm_1to4: return QStringLiteral("4-position switch window");
    case WindowKind::TestForm_1to8: return QStringLiteral("8-position switch window");
    case WindowKind::TestForm_1to16: return QStringLiteral("16-position switch window");
    case WindowKind::SequenceForm1:
    case WindowKind::SequenceForm2: return QStringLiteral("sequence window");
    case WindowKind::BrowseForm: return QStringLiteral("file picker");
    case WindowKind::EthernetForm: return QStringLiteral("network settings window");
    case WindowKind::FirmwareInfoForm:
    case WindowKind::FWForm: return QStringLiteral("firmware update window");
    }
    return QString();
}
