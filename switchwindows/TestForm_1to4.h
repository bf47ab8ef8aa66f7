#pragma once

#include "switchwindows/SwitchWindow.h"

// The single-switch window of a unit with a 4-position switch.
class TestForm_1to4 : public SwitchWindow
{
    Q_OBJECT
public:
    explicit TestForm_1to4(WindowHost &host, QWidget *parent = nullptr)
        : SwitchWindow(host, WindowKind::TestForm_1to4, parent)
    {
    }
};
