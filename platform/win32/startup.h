// Start and end of the GUI side of the layer: the toolkit's application object, the classic
// look (style, palette, fonts) and the GUI thread's identity. Called by the framework's entry
// point and by in-process tests, once per process.
#pragma once

namespace kv {
void InitializeGui(int& argc, char** argv);
// Refuses further cross-thread calls, releases threads that wait on the GUI thread and frees
// the windows that are left. A process may also end without it: what is left is then
// reclaimed with the process.
void ShutdownGui();

// True on the thread that started the GUI, from then on (after ShutdownGui too). Asked on every
// message sent, so it is a flag of the thread rather than a look-up of its id. The GUI side is
// linked into programs only, never loaded as a module, so the flag takes a program's TLS
// model: one load, where the default one for position-independent code is a call as far as
// the compiler knows, around which every send would save its arguments.
[[gnu::tls_model("initial-exec")]] inline thread_local bool t_isGuiThread = false;
inline bool IsGuiThread() { return t_isGuiThread; }
}  // namespace kv
