// Start and end of the GUI side of the layer: the toolkit's application object, the classic
// look (style, palette, fonts) and the GUI thread's identity. Called by the framework's entry
// point and by in-process tests, once per process.
#pragma once

namespace kv {
void InitializeGui(int& argc, char** argv);
// Refuses further cross-thread calls and releases threads that wait on the GUI thread.
void ShutdownGui();
bool IsGuiThread();
}  // namespace kv
