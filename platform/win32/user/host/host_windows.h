// The host's side of native windows: the toolkit widgets behind the records, and the built-in
// controls' widgets. Only the host and the controls include this.
#pragma once

#include <QRect>
#include <QWidget>

#include "platform/win32/user/host/host_internal.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {

// The widget behind a window's record (a top-level window's frame); nullptr for none.
QWidget* WidgetOf(HWND hWnd);
// The offscreen platform stacks no top-level window (and says so on every raise or lower), and
// has no pointer of its own: the last mouse event tells where it is.
bool Offscreen();

// ---- top-level windows (toplevel_window.cpp)
// The frame, the client area and the surface (rec.top->host) of a new top-level window, whose
// TopLevelState the window manager has made. createControl, when given, builds the client area
// as a built-in class's control (a top-level button or list); false when it could not.
bool CreateTopLevelWidgets(WindowRecord& rec, QWidget* ownerFrame, const QRect& geometry,
                           QWidget* (*createControl)(WindowRecord& rec, QWidget* frame));
// Moves and sizes a top-level window's frame; the window manager learns the size limits its
// style sets.
void SetTopLevelGeometry(WindowRecord& rec, const QRect& geometry);
// Right before a top-level window is shown: what a window manager must know of it by then that
// the toolkit does not tell (window_manager_hints.cpp; nothing without an X11 display).
void TellWindowManagerBeforeShow(const WindowRecord& rec);
// The widget of a child window of a program's class: its mouse input becomes messages.
QWidget* CreateChildWindowWidget(HWND hWnd, QWidget* parentClient);
// Places the client area and the overlay after a size or style change.
void LayoutTopLevel(WindowRecord& rec);
// Brings the surface to the window's size after a resize (the content is repainted).
void ResizeSurface(WindowRecord& rec);
// Makes `area` of the top-level window's surface (window coordinates) transparent, and shows
// the part of it that held paint.
void ClearWindowSurface(HWND topLevel, const QRect& area);

}  // namespace kv::win
