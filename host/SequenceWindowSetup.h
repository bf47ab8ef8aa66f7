#pragma once

#include <QString>

// What the window that opens a sequence window sets in it before the user
// works there: the unit it serves, and the run options it allows. The two
// sequence windows implement it; WindowHost::sequenceSetup() hands it out.
class SequenceWindowSetup
{
public:
    // The unit's model name and serial number in the window's labels.
    virtual void showUnit(const QString &modelName, const QString &serialNumber) = 0;
    // Only the PC-timed run: "High Speed" and "PC Control" disabled, "PC
    // Control" ticked.
    virtual void allowPcControlOnly() = 0;

protected:
    ~SequenceWindowSetup() = default;
};
