// Tests of windows and widgets; see test_core.h for why QtTest stays out.
#include "gui.h"

#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>
