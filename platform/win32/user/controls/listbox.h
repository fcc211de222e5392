// Inside the layer only: the LISTBOX class's state, which its painting half (the host's list)
// shows, and what that half reports of the user's input.
#pragma once

#include <string>
#include <vector>

#include "platform/win32/user/controls/control_logic.h"

namespace kv::win {

// A single-selection list of strings in the program's code page.
struct ListBoxState final : ControlState {
    std::vector<std::string> items;
    int selected = LB_ERR;  // the selected item's index; LB_ERR for none

    LRESULT Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
};
using ListBoxClass = ControlLogic<ListBoxState>;

// The user's input selected an item (LB_ERR: none); with LBS_NOTIFY the parent hears
// LBN_SELCHANGE.
void ListBoxSelected(HWND box, int index);
// The user double-clicked an item; with LBS_NOTIFY the parent hears LBN_DBLCLK.
void ListBoxDoubleClicked(HWND box);

}  // namespace kv::win
