// Tests of the libraries without widgets. QtTest stays out: its headers read per-target
// definitions (the test's own build folder), which would make the header unusable across tests.
#include "core.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
