// The one QGuiApplication of a plug-in test program in which the stand-in host draws PDFs, made before the first
// test and deleted after the last; it needs nothing of the run's environment (PluginEnvironment.h).
#include <QGuiApplication>

#include "support/QtApplication.h"

namespace {

::testing::Environment* const sEnvironment =
    ::testing::AddGlobalTestEnvironment(new aihost::testing::QtApplicationEnvironment<QGuiApplication>);

}  // namespace
