// Inside the layer only: what a screen reader learns of the windows, through the toolkit's
// accessibility bridge. Nothing here costs anything until an assistive technology asks: the
// toolkit builds accessible objects only when they are first queried, and the layer describes
// its dialogs only once accessibility has been turned on.
#pragma once

#include "platform/win32/user/windows/host_driver.h"
#include "platform/win32/user/windows/window_internal.h"

namespace kv::win {

// Whether an assistive technology has turned accessibility on (it stays on).
bool AccessibilityOn();
// Tells a screen reader that something of the window changed, as NotifyWinEvent does.
void NotifyWinEvent(DWORD event, HWND hWnd, LONG idObject, LONG idChild);

// Installs the accessible interfaces of the layer's windows (at start-up, cheap).
void InstallAccessibility();

// Ties a dialog's controls to the texts that describe them: an edit or a list to the label
// just left of it on its row (else the label just before it), a push button to the group box
// around it. Does nothing while accessibility is off; when it
// comes on, every dialog then open is described.
void DescribeDialogControls(HWND dialog);

// The texts drawn into a window as the shape of its outline (TextOut inside a path bracket):
// a window without a caption is named by them.
void NoteOutlineText(HWND hWnd, const std::string& text);
void ForgetOutlineText(HWND hWnd);

// ---- the list view's accessible table (accessible_list.cpp)
class QAccessibleInterface* NewListViewAccessible(QWidget* list, HWND hWnd);
void ListViewEvent(HWND hWnd, DWORD event, LONG idChild);
// Accessibility came on: the lists whose tables a reader already made tell them their changes.
void WatchListViews();

}  // namespace kv::win
