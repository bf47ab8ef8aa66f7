#pragma once

#include <QString>

// Every window of the program.
enum class WindowKind {
    StartForm,
    ListForm,
    EthernetFindDevicesForm,
    Form2,
    TestForm_1to2,
    TestForm_1to4,
    TestForm_1to8,
    TestForm_1to16,
    SequenceForm1,
    SequenceForm2,
    BrowseForm,
    EthernetForm,
    FirmwareInfoForm,
    FWForm,
    // Not a window: the number of the kinds above. A new kind goes above it.
    Count,
};

// The class name of the window (its objectName).
QString windowKindName(WindowKind k);
