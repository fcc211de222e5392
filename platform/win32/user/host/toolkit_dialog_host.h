// Inside the host only: toolkit dialogs (the message box, the file dialog) run inside a window
// of the layer with the classic frame and caption (toolkit_dialog_host.cpp).
#pragma once

#include <QDialog>
#include <string>

#include "platform/win32/user.h"

namespace kv::win {

// Runs a toolkit dialog modal to the owner's top-level window, which is disabled meanwhile.
// Returns the dialog's result; the caller keeps the dialog, which is out of the frame again.
int RunHostedDialog(QDialog& dialog, HWND owner, const std::string& caption);
void RegisterDialogHostClass();

}  // namespace kv::win
