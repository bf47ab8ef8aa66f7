#pragma once

#include "switchwindows/SwitchWindow.h"

// The single-switch window of a unit with a 8-position switch.
class TestForm_1to8 : public SwitchWindow
{
    Q_OBJECT
public:
    explicit TestForm_1to8(WindowHost &host, QWidget *parent = nullptr)
        : SwitchWindow(host, WindowKind::TestForm_1to8, parent)
    {
    }
};
