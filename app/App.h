#pragma once

#include <QObject>

// Creates and shows the windows, owns the program's end.
class App : public QObject
{
    Q_OBJECT
public:
    static App &instance();

    // Installs the message boxes and the end handler, shows the first window.
    void start();
    // Closes the transports and ends the process, from anywhere, at once.
    static void endProgram();

private:
    App() = default;
};
