#pragma once

class QWidget;

// Where the program's windows appear: centred horizontally, the top at one
// third of the free screen height.
class WindowPlacement
{
public:
    static void place(QWidget *window);
};
