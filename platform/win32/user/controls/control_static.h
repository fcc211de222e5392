// Inside the layer only: the STATIC class's state, which its painting half (the host's label)
// shows, and what that half reports of the user's input.
#pragma once

#include "platform/win32/user/controls/control_logic.h"

namespace kv::win {

struct StaticState final : ControlState {
    // The bitmap or icon STM_SETIMAGE gave, and its kind (IMAGE_BITMAP, IMAGE_ICON).
    HANDLE image = nullptr;
    UINT imageType = 0;

    LRESULT Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
};
using StaticClass = ControlLogic<StaticState>;

// A static of a bitmap or an icon, which shows no text.
inline bool ShowsImage(const WindowRecord& rec)
{
    const DWORD type = rec.style & SS_TYPEMASK;
    return type == SS_BITMAP || type == SS_ICON;
}

// The user clicked a static: STN_CLICKED to the parent, if the static has SS_NOTIFY.
void StaticClicked(HWND label);

}  // namespace kv::win
