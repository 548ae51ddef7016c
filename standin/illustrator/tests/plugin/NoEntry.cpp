// A plug-in library without PluginMain, for the host's loader tests.
extern "C" int NotPluginMain() { return 0; }
