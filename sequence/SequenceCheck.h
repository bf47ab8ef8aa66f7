#pragma once

#include "sequence/CellRules.h"
#include "sequence/StepTable.h"

#include <QString>
#include <cstdint>
#include <optional>

// The checks a sequence passes before it is run or uploaded, and the
// conversions of the table's texts into the values the unit takes.
class SequenceCheck
{
public:
    using Window = CellRules::Window;

    struct Boxes
    {
        QString cycles;          // the cycles box
        bool continuous = false; // "Run Continuously"
        bool highSpeed = true;
        bool pcControl = false;
    };

    // Drops a blank last row (more than one step row; the single window: its
    // port cell empty; the chain window: every port cell empty). True when a row went.
    static bool dropBlankLastRow(Window window, StepTable &table);

    // The validation of Run: drops a blank last row, then checks the cycles box
    // and that every step is complete. Nothing when the sequence may run, else
    // the message ("Ilegal No of cycles", "Step #3 is not completed").
    static std::optional<QString> validate(Window window, StepTable &table, const Boxes &boxes);

    // Whether every step holds values the unit can take: a port of the model's
    // family, a dwell 0..65535 written as a whole number, one of the three
    // units. Values from a file or the unit's read-back have not passed the
    // cell rules. Nothing when all are well formed, else a message naming the step.
    static std::optional<QString> checkValues(Window window, const QString &modelName, const StepTable &table);
    // The same for one step row.
    static std::optional<QString> checkRow(Window window, const QString &modelName, const StepTable &table, int row);

    // The number of cycles when the box holds a number 1..65535 (rounded half
    // to even); nothing otherwise.
    static std::optional<int32_t> cycles(const QString &box);
    // 0 forward; 1 reverse; 2 both ways (the later box wins).
    static int16_t direction(bool reverse, bool biDirectional);
    // Unit codes: "ms" 1, "s" 2, anything else 0 ("µs").
    static int16_t unitCode(const QString &units);
    static QString unitLetter(const QString &units); // "M", "S", "U"
    // The single window's port: the cell as a 16-bit whole number (half to even).
    static std::optional<int16_t> singlePort(const QString &cell);
    // The dwell a PC-timed row waits, in milliseconds before the 3 ms are taken
    // off: the cell rounded half to even, times 1000 for "s"; every other unit
    // counts as milliseconds. A cell that is no number waits 0.
    static int64_t dwellMs(const QString &dwellCell, const QString &unitsCell);
};
