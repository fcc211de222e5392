// What the dialog templates of res/ share: a CONTROL statement, the style sets the
// templates repeat, and the frame and font of the six detail views.
#pragma once

#include "platform/win32/commctl.h"
#include "platform/win32/gdi.h"
#include "platform/win32/resources.h"
#include "platform/win32/user.h"

namespace kv::res {

// One control as a resource script's CONTROL statement has it. A control without a text
// gets "", never a null pointer.
constexpr DialogItemTemplate Control(int id, const char* className, const char* text, int x, int y,
                                     int cx, int cy, DWORD style, DWORD exStyle = 0)
{
    return DialogItemTemplate{id, className, text, x, y, cx, cy, style, exStyle, 0};
}

constexpr DWORD kGroupBox = WS_CHILD | WS_VISIBLE | BS_GROUPBOX;
constexpr DWORD kLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_LEFT;
constexpr DWORD kCentredLabel = WS_CHILD | WS_VISIBLE | WS_GROUP | SS_CENTER;
constexpr DWORD kReadOnlyEdit = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL | ES_READONLY;
constexpr DWORD kLeftField = kReadOnlyEdit | ES_LEFT;
constexpr DWORD kCentredField = kReadOnlyEdit | ES_CENTER;
constexpr DWORD kOkButton = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
constexpr DWORD kListView = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | LVS_REPORT;

// Every detail view: a modal frame with caption and close box at 0, 0, in MS Shell Dlg 8 pt.
template <size_t N>
constexpr DialogTemplate ViewTemplate(const char* caption, int cx, int cy, const DialogItemTemplate (&items)[N])
{
    return DialogTemplate{caption,
                          0,
                          0,
                          cx,
                          cy,
                          WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT | DS_FIXEDSYS,
                          0,
                          "MS Shell Dlg",
                          8,
                          400,
                          0,
                          DEFAULT_CHARSET,
                          items,
                          N};
}

}  // namespace kv::res
