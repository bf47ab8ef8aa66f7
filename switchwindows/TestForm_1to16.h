#pragma once

#include "switchwindows/SwitchWindow.h"

// The single-switch window of a unit with a 16-position switch.
class TestForm_1to16 : public SwitchWindow
{
    Q_OBJECT
public:
    explicit TestForm_1to16(WindowHost &host, QWidget *parent = nullptr)
        : SwitchWindow(host, WindowKind::TestForm_1to16, parent)
    {
    }
};
