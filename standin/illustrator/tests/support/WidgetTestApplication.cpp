// The QApplication of a test program that shows widgets.
#include <QApplication>

#include "QtApplication.h"

namespace {

::testing::Environment* const gApplication =
    ::testing::AddGlobalTestEnvironment(new aihost::testing::QtApplicationEnvironment<QApplication>);

}  // namespace
