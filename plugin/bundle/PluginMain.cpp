// The plug-in's one entry point, the only symbol its library exports.
#include "illustrator/PluginEntry.h"
#include "plugin/REREVUviruz.h"

extern "C" ASErr PluginMain(const char* inCaller, const char* inSelector, void* inMessage) {
  return REREVUviruz::Main(inCaller, inSelector, inMessage);
}
