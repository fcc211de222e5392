// Inside the host: the classic look the list box's and the list view's widgets share.
#pragma once

#include <QFrame>

#include "platform/win32/user.h"

namespace kv::win {

// The classic look of a list control: the border its styles ask for (sunken for
// WS_EX_CLIENTEDGE, a one-pixel line for WS_BORDER, none otherwise), black text on white, and
// a navy selection with white text whether or not the control has the focus.
void ApplyListControlLook(QFrame* list, DWORD style, DWORD exStyle);

}  // namespace kv::win
