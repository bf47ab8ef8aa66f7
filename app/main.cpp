/*
 * Starts the program: checks that a display can be reached, creates the Qt application, has App
 * show its start window, then runs the event loop.
 */
#include "app/App.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    // Without a display QApplication aborts; say so plainly instead.
    const bool platformGiven = std::getenv("QT_QPA_PLATFORM") && *std::getenv("QT_QPA_PLATFORM");
    const bool display = (std::getenv("DISPLAY") && *std::getenv("DISPLAY")) ||
                         (std::getenv("WAYLAND_DISPLAY") && *std::getenv("WAYLAND_DISPLAY"));
    if (!platformGiven && !display) {
        std::fprintf(stderr, "switchcontrol: no display found (DISPLAY is not set). "
                             "Start the program from a graphical session.\n");
        return 1;
    }
    QApplication qapp(argc, argv);
    // Comes after the QApplication, since widgets cannot be created before it exists.
    App::instance().start();
    return qapp.exec();
}
