#pragma once

#include <QString>

// The module list of the main control window: one fixed-width line per module
// of a daisy chain, the chain address read back from a line, the number of
// modules from the master's slave count, and the demo chain's identities.
class ChainList
{
public:
    // Two spaces, the chain address with a leading zero below 10, four spaces,
    // the model name filled to 16 characters, two spaces, the serial number.
    // A longer model name is kept whole.
    static QString line(int chainAddress, const QString &modelName, const QString &serialNumber);
    // The first two characters of the line once its surrounding blanks are removed ("03").
    static QString addressText(const QString &line);
    // The number those characters begin with (digits up to the first other character; none gives 0).
    static int chainAddress(const QString &line);

    // The chains the list serves: chain addresses 00 to 99.
    static constexpr int kMostSlaves = 99;
    struct ModuleCount
    {
        int modules = 0;      // lines to list: the master and its slaves (0 when the count was not answered)
        bool unreadable = false; // answered with something that is not a whole number: the master alone
    };
    // The modules that the answer to ":NumberOfSlaves?" gives. Only a whole
    // decimal number counts (blanks and line ends around it are dropped); it
    // is clamped to 0..99 slaves.
    static ModuleCount modulesFrom(bool answered, const QString &reply);
    // The message shown when the count could not be read.
    static const QString &unreadableCountMessage();

    // The demo chain: address 0 is the demo model, 1 to 29 cycle through six
    // models, every other address is "USB-1SP16T-92H"; the serial number is
    // "12345" and the address in four digits.
    static QString demoModel(int chainAddress, const QString &demoModel);
    static QString demoSerial(int chainAddress);
};
