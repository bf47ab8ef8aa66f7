#pragma once

#include "switchwindows/SwitchWindow.h"

// The single-switch window of a unit with a 2-position switch.
class TestForm_1to2 : public SwitchWindow
{
    Q_OBJECT
public:
    explicit TestForm_1to2(WindowHost &host, QWidget *parent = nullptr)
        : SwitchWindow(host, WindowKind::TestForm_1to2, parent)
    {
    }
};
