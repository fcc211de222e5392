// What an X11 window manager must learn of a top-level window before it is mapped, where the
// toolkit does not tell it: an owned window has no task-bar entry of its own, and a window
// shown normal is mapped normal. The toolkit's minimise leaves "initial state iconic" in
// WM_HINTS, and nothing of the toolkit's clears it when a window manager restores the window:
// the next hide and show would map it iconic again.
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

#include "platform/win32/user/gdi/gdi_internal.h"
#include "platform/win32/user/host/host_windows.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

xcb_connection_t* X11Connection()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t InternAtom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

// WM_HINTS is nine 32-bit fields: the flags, the input hint, the initial state (valid with
// StateHint in the flags), then the icon and the window group.
constexpr uint32_t kStateHint = 1u << 1;
constexpr uint32_t kNormalState = 1;
constexpr uint32_t kIconicState = 3;

void MapNormal(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    std::array<uint32_t, 9> hints{};
    const int fields = reply && reply->format == 32 ? std::min(9, xcb_get_property_value_length(reply) / 4) : 0;
    if (fields >= 3)
        memcpy(hints.data(), xcb_get_property_value(reply), size_t(fields) * 4);
    free(reply);
    if (fields < 3 || !(hints[0] & kStateHint) || hints[2] != kIconicState)
        return;
    hints[2] = kNormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32,
                        uint32_t(fields), hints.data());
}

// Before the first map a client writes _NET_WM_STATE itself; the toolkit adds its own states
// to what it finds there.
void AddNetWmState(xcb_connection_t* c, xcb_window_t window, const char* stateName)
{
    const xcb_atom_t property = InternAtom(c, "_NET_WM_STATE");
    const xcb_atom_t state = InternAtom(c, stateName);
    if (property == XCB_ATOM_NONE || state == XCB_ATOM_NONE)
        return;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, XCB_ATOM_ATOM, 0, 64), nullptr);
    bool present = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const xcb_atom_t* end = atoms + xcb_get_property_value_length(reply) / 4;
        present = std::find(atoms, end, state) != end;
    }
    free(reply);
    if (!present)
        xcb_change_property(c, XCB_PROP_MODE_APPEND, window, property, XCB_ATOM_ATOM, 32, 1, &state);
}

}  // namespace

void TellWindowManagerBeforeShow(const WindowRecord& rec)
{
    // A mapped window's states are the window manager's to change, on request.
    if (!FrameOf(rec) || FrameOf(rec)->isVisible())
        return;
    xcb_connection_t* c = X11Connection();
    if (!c)
        return;
    // A compositor that ignores X shapes (weston's, wlroots') shows a shaped window's whole
    // rectangle, black where the shape left nothing drawn; with an alpha channel, the pixels
    // outside the shape stay transparent there. Only before the window exists.
    if (!FrameOf(rec)->testAttribute(Qt::WA_WState_Created) && gdi::WindowShape(FrameOf(rec)))
        FrameOf(rec)->setAttribute(Qt::WA_TranslucentBackground);
    const auto window = xcb_window_t(FrameOf(rec)->winId());
    if (!(rec.style & WS_MINIMIZE))
        MapNormal(c, window);
    // As Windows gives a task-bar button only to a window without an owner, or one that asks.
    if ((rec.owner && !(rec.exStyle & WS_EX_APPWINDOW)) || (rec.exStyle & WS_EX_TOOLWINDOW))
        AddNetWmState(c, window, "_NET_WM_STATE_SKIP_TASKBAR");
    xcb_flush(c);
}

}  // namespace kv::win
