// The driver line: everything the window manager, the dialog manager and the controls' message
// logic ask of the native side (the toolkit's windows, input, painting and event loop) goes
// through this one interface, in Win32's own types (HWND, RECT, POINT, SIZE, HRGN) and the
// layer's records. The logic includes no toolkit header; the host (platform/win32/user/host/)
// implements the interface and installs it when the GUI side starts.
//
// Calls are keyed by HWND, as a window manager's driver is: the host finds its own native
// window for the record itself. Every call runs on the GUI thread.
#pragma once

#include <string>
#include <string_view>

#include "platform/win32/user.h"

namespace kv::win {

class HostDriver {
public:
    // ---- native windows: create, destroy, place, show, stack

    // ---- input, focus and activation

    // ---- the frame: non-client painting, animation, the window menu

    // ---- timers, the event loop and modal loops

    // ---- dialogs: fonts, base units, toolkit dialogs

protected:
    ~HostDriver() = default;
};

// The host in place (installed by InitializeGui; a test may install its own).
HostDriver& Host();
void InstallHost(HostDriver* host);

}  // namespace kv::win
