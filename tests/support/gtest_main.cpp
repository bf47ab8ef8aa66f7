#include "platform/gui/HeldInput.h"
#include "platform/gui/SharedPalette.h"
#include "support/TestRunListeners.h"

#include <QApplication>
#include <gtest/gtest.h>

// The main of the window tests: a QApplication on the offscreen platform
// unless another is asked for.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    installTestRunListeners();
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    HeldInput::install();
    SharedPalette::install();
    return RUN_ALL_TESTS();
}
