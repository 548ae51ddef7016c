// The environment every test program of the plug-in runs in.
#pragma once

#include <string>

namespace plugintest {

// The folder that stands for the user's home during the run (HOME), and the temporary folder below it (TMPDIR),
// so that the plug-in's folders (the user's Library, the temporary folder, the Printer Processor's cache) fall
// inside the run's own folder. Set up before the first test, with the framework started and the file creation
// mask 022; removed with everything in it after the last.
const std::string& HomePath();
const std::string& TemporaryPath();

}  // namespace plugintest
