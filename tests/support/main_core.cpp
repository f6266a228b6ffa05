#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/isolated_home.h"

int main(int argc, char** argv)
{
    // Before the application object, which reads the folders it is given.
    qvtest::IsolatedHome home;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
