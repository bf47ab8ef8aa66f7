#pragma once

#include <QString>

// The rules a chosen firmware file's path must meet before anything is sent.
// Texts are matched case-sensitively; only the ending "HEX" (the path's last
// three characters) ignores letter case. A rule text that stands behind a
// folder separator matches at the start of the file's own name.
class FirmwareNameRules
{
public:
    enum class Route { ExternalUpdater, InProgram };
    struct Verdict
    {
        Route route = Route::InProgram;
        QString refusal; // empty when the path passes
        bool ok() const { return refusal.isEmpty(); }
    };

    // `firmwareText`: the firmware text of the main control window's unit
    // (empty when it has none); `form2InUse`, `recovery`: the program state.
    static Verdict judge(const QString &path, const QString &firmwareText, bool form2InUse, bool recovery);

    // The file's own name: the text after the last folder separator.
    static QString ownName(const QString &path);
    static bool endsInHex(const QString &path);
};
