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

    // Runs the toolkit's events until EndModalLoop(dialog); the loops of several dialogs nest.
    virtual void RunModalLoop(HWND dialog) = 0;
    // Ends the loop RunModalLoop runs for dialog; nothing when it runs none.
    virtual void EndModalLoop(HWND dialog) = 0;

    // ---- dialogs: fonts, base units, toolkit dialogs

    // The dialog base units of a font, as Windows computes them: the average width of the 52
    // letters, rounded, and the font's height.
    virtual SIZE DialogBaseUnits(HFONT font) = 0;
    // Blocks the toolkit's input to the windows of the dialog's owner while the dialog shows
    // (the owner is not greyed); before the dialog is first shown.
    virtual void BlockOwnerInput(HWND dialog) = 0;
    // Tells a screen reader which labels name the dialog's controls, once its controls exist.
    virtual void DescribeDialogControls(HWND dialog) = 0;
    // The toolkit's message box, modal to the owner's top-level window: the id of the button
    // pressed (IDOK, IDCANCEL, IDYES ...), as MessageBoxA returns it.
    virtual int ShowMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
    // The system's beep.
    virtual void Beep() = 0;

protected:
    ~HostDriver() = default;
};

// The host in place (installed by InitializeGui; a test may install its own).
HostDriver& Host();
void InstallHost(HostDriver* host);

}  // namespace kv::win
