// The QGuiApplication of a test program that draws PDFs.
#include <QGuiApplication>

#include "QtApplication.h"

namespace {

::testing::Environment* const gApplication =
    ::testing::AddGlobalTestEnvironment(new aihost::testing::QtApplicationEnvironment<QGuiApplication>);

}  // namespace
