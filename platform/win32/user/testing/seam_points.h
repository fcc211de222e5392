// Where the tests' library (testing.cpp, linked by the tests only) plugs into the layer. Each
// point is empty in the shipped program, which then shows real boxes and dialogs.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/commdlg.h"
#include "platform/win32/user.h"

namespace kv::win::seams {

// Answers MessageBoxA in place of the box (message_box.cpp).
extern std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)> messageBox;
// Answers GetOpenFileNameA in place of the dialog: the path, or empty to cancel (file_dialog.cpp).
extern std::function<std::string(const OPENFILENAMEA& ofn)> fileDialog;
// Drives the next modal dialog once it has entered its loop; taken when it runs (dialog_create.cpp).
extern std::function<void(HWND dialog)> nextModal;
// The period a new timer runs with, from the one the program asked for (timers.cpp).
extern std::function<UINT(HWND hWnd, UINT_PTR id, UINT ms)> timerPeriod;
// GetDC gives no window a client DC while set (gdi_dc.cpp).
extern bool refuseClientDCs;
// Hears what of a top-level window the toolkit repaints, in window coordinates
// (toplevel_window.cpp).
extern std::function<void(HWND topLevel, const std::vector<RECT>& areas)> repainted;

}  // namespace kv::win::seams
