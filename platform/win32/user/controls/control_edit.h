// Inside the layer only: the EDIT class's state, which its painting half (the host's line
// edit) shows, and what that half reports of the user's input.
#pragma once

#include <string>

#include "platform/win32/user/controls/control_logic.h"

namespace kv::win {

// Positions count characters as the edit shows them (a double-byte character is one). The
// selection runs between `anchor` and `caret`, in either order; anchor == caret: nothing is
// selected and the caret stands there.
struct EditState final : ControlState {
    DWORD length = 0;  // the text's characters
    DWORD limit = 0;   // the most characters the user's typing may bring the text to
    DWORD anchor = 0;
    DWORD caret = 0;

    LRESULT Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
};
using EditClass = ControlLogic<EditState>;

// The user's input moved the caret or the selection.
void EditSelected(HWND edit, DWORD anchor, DWORD caret);
// The user's editing (typing, cutting, pasting, deleting) made the text `text`, of `length`
// characters: it becomes the window text, and the parent hears EN_CHANGE.
void EditEdited(HWND edit, std::string text, DWORD length);

}  // namespace kv::win
