#include "support/TestRunListeners.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The main of the link-layer and simulated-unit tests: no widgets, no GUI,
// just the event loop the sockets and timers of the transports need.
int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    installTestRunListeners();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
