#pragma once

#include <QString>

// What other windows read of the start window: the serial number chosen in
// its box (the main control window takes it at its load). The start window
// implements it; WindowHost::startWindow() hands it out.
class StartWindowView
{
public:
    virtual QString Combo1Text() const = 0;

protected:
    ~StartWindowView() = default;
};
