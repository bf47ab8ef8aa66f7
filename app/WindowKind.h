/*
 * Names the window kinds and turns each into its own enumerator name as a QString.
 */
#pragma once

#include <QString>

// The windows that App opens on a window's request.
enum class WindowKind { StartForm, Form2, TestForm_1to2, TestForm_1to4, FirmwareInfoForm };

inline QString windowKindName(WindowKind k)
{
    switch (k) {
    case WindowKind::StartForm: return QStringLiteral("StartForm");
    case WindowKind::Form2: return QStringLiteral("Form2");
    case WindowKind::TestForm_1to2: return QStringLiteral("TestForm_1to2");
    case WindowKind::TestForm_1to4: return QStringLiteral("TestForm_1to4");
    case WindowKind::FirmwareInfoForm: return QStringLiteral("FirmwareInfoForm");
    }
    // A value outside the listed kinds, such as one cast from an integer, falls through the switch
    // and gets an empty string.
    return QString();
}
