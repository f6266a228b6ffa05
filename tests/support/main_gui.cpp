#include <QApplication>
#include <gtest/gtest.h>

#include "support/isolated_home.h"

int main(int argc, char** argv)
{
    // Before the application object, which reads the folders it is given.
    qvtest::IsolatedHome home;
    // Window tests never need a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
