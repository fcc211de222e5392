// Windowing subset: window handles, messages, styles, dialogs, message boxes, timers.
// Implemented over Qt Widgets in this folder; the program sees only these names.
// Windows belong to the GUI thread. From another thread, SendMessageA, PostMessageA,
// SetDlgItemTextA, GetDlgItemTextA, SendDlgItemMessageA, GetDlgItem, GetDlgCtrlID,
// Get/SetWindowTextA, IsWindow, IsWindowVisible, IsWindowEnabled, ShowWindow, EnableWindow,
// GetParent, GetFocus, GetActiveWindow, Get/SetWindowLongPtrA, SetTimer, KillTimer,
// MessageBoxA, GetOpenFileNameA and CreateWindowExA are carried out by the GUI thread (the
// caller waits); DestroyWindow fails there, as on Windows.
#pragma once

#include "platform/win32/wintypes.h"

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);
// Unlike a window procedure, a dialog procedure answers whether it handled the message: zero
// leaves it to the dialog manager's default. For most messages the actual result is stored under
// DWLP_MSGRESULT before returning nonzero; WM_INITDIALOG and the WM_CTLCOLOR messages are among
// those whose return value is used directly.
typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);
// The meaning of wParam and lParam depends on code. A hook that does not want to swallow an event
// passes all three on through CallNextHookEx.
typedef LRESULT(CALLBACK* HOOKPROC)(int code, WPARAM wParam, LPARAM lParam);

// ---- messages
#define WM_NULL 0x0000
// lParam points to the CREATESTRUCTA of the creation, and an answer of -1 refuses the window.
// WM_NCCREATE comes before it with the same structure but refuses with FALSE, so the two must not
// share a return convention.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_ICONERASEBKGND 0x0027
#define WM_NEXTDLGCTL 0x0028
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_NCRBUTTONDOWN 0x00A4
#define WM_NCRBUTTONUP 0x00A5
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
// lParam carries the param given to the dialog creation call. A TRUE answer lets the dialog
// manager set the initial focus; a procedure that has called SetFocus itself answers FALSE so that
// its choice stands.
#define WM_INITDIALOG 0x0110
// The low word of wParam is the control's id and the high word its notification code, with the
// control's handle in lParam. A click on IDOK gives wParam 1, as BN_CLICKED is 0; EN_CHANGE from a
// control with id 5 gives 0x03000005.
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_CTLCOLORMSGBOX 0x0132
// The WM_CTLCOLOR messages go to the parent of the control about to paint, with its DC in wParam
// and its window in lParam. The answer is the background brush, which must stay alive while the
// control uses it.
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSTATIC 0x0138
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_MOUSEWHEEL 0x020A
#define WM_MOUSELEAVE 0x02A3
#define WM_NCMOUSELEAVE 0x02A2
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
// Numbers from here up to 0x7FFF belong to the window's class, so the same number can mean
// different things to different classes: DM_GETDEFID below is WM_USER + 0. Messages shared across
// a program's own windows start at WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// hit-test codes
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
// A window that answers WM_NCHITTEST with this over its client area can be dragged from there, as
// the press is then treated as one on the title bar.
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMINBUTTON 8
#define HTMAXBUTTON 9
#define HTLEFT 10
#define HTRIGHT 11
#define HTTOP 12
#define HTTOPLEFT 13
#define HTTOPRIGHT 14
#define HTBOTTOM 15
#define HTBOTTOMLEFT 16
#define HTBOTTOMRIGHT 17
#define HTBORDER 18
#define HTCLOSE 20

// system commands
#define SC_SIZE 0xF000
// The low four bits of WM_SYSCOMMAND's wParam are used by the system, so mask with 0xFFF0 before
// comparing: 0xF012 & 0xFFF0 is 0xF010, a move started with the mouse.
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_MOUSEMENU 0xF090
#define SC_CLOSE 0xF060
#define SC_KEYMENU 0xF100
#define SC_RESTORE 0xF120

// WM_ACTIVATE
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// ---- window styles
#define WS_OVERLAPPED 0x00000000L
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. Testing for a title bar needs (style & WS_CAPTION) ==
// WS_CAPTION, since a window with a plain border already makes style & WS_CAPTION nonzero.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
// This bit and the next have two meanings: on a control they are WS_GROUP and WS_TABSTOP, on a
// top-level window WS_MINIMIZEBOX and WS_MAXIMIZEBOX. Check WS_CHILD before interpreting them.
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)

#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L

// dialog styles
#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_FIXEDSYS 0x0008L
#define DS_SETFONT 0x40L
#define DS_MODALFRAME 0x80L
#define DS_CONTROL 0x0400L
#define DS_CENTER 0x0800L

// button styles and messages
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_GROUPBOX 0x00000007L
// The button type is a number in the low four bits, not a set of flags. Mask first and compare:
// BS_GROUPBOX (7) contains the bits of BS_DEFPUSHBUTTON (1) and BS_CHECKBOX (2), so a plain bit
// test would take a group box for either.
#define BS_TYPEMASK 0x0000000FL
#define BS_FLAT 0x00008000L
#define BN_CLICKED 0
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

// static styles and messages
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_BITMAP 0x0000000EL
// As with buttons, the low bits hold a number: SS_ICON (3) is also SS_CENTER | SS_RIGHT, so
// compare the masked value.
#define SS_TYPEMASK 0x0000001FL
#define SS_NOTIFY 0x00000100L
// wParam is IMAGE_BITMAP or IMAGE_ICON and lParam the handle. The answer is the handle shown
// before, which lets the sender free an image it owns once it has been replaced.
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

// edit styles and messages
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_MULTILINE 0x0004L
#define ES_AUTOHSCROLL 0x0080L
#define ES_READONLY 0x0800L
#define EM_GETSEL 0x00B0
// wParam is the start and lParam the end, the end not included; 0 and -1 select the whole text.
#define EM_SETSEL 0x00B1
#define EM_SETREADONLY 0x00CF
#define EN_CHANGE 0x0300

// list box styles and messages
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOINTEGRALHEIGHT 0x0100L
#define LB_ADDSTRING 0x0180
// Puts the string at the index in wParam (-1: at the end) even in a list with LBS_SORT;
// LB_ADDSTRING is the one that respects the sort order.
#define LB_INSERTSTRING 0x0181
#define LB_DELETESTRING 0x0182
#define LB_RESETCONTENT 0x0184
#define LB_SETSEL 0x0185
#define LB_SETCURSEL 0x0186
#define LB_GETSEL 0x0187
#define LB_GETCURSEL 0x0188
#define LB_GETTEXT 0x0189
#define LB_GETTEXTLEN 0x018A
#define LB_GETCOUNT 0x018B
#define LB_GETTOPINDEX 0x018E
// Signed, while message results are LRESULT: keep the result in a signed type, or a failed
// LB_GETCURSEL looks like a huge index.
#define LB_ERR (-1)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

// dialog manager
#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
// Stands in the high word of DM_GETDEFID's answer when the dialog has a default button, whose id
// is the low word. With id 1 the answer is 0x534B0001; zero means there is none.
#define DC_HASDEFID 0x534B
#define DWLP_MSGRESULT 0
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

#define IDOK 1
// Escape in a dialog arrives as WM_COMMAND with this id even when no such button exists, so a
// dialog procedure handles it to be closable from the keyboard.
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
// Shared by the labels nobody addresses. As several controls may carry it, GetDlgItem cannot
// single one out; a label whose text changes needs an id of its own.
#define IDC_STATIC (-1)
#define ID_HELP 0xE146

// message boxes
#define MB_OK 0x00000000L
#define MB_OKCANCEL 0x00000001L
#define MB_YESNO 0x00000004L
#define MB_TYPEMASK 0x0000000FL
#define MB_ICONHAND 0x00000010L
#define MB_ICONQUESTION 0x00000020L
#define MB_ICONEXCLAMATION 0x00000030L
#define MB_ICONASTERISK 0x00000040L
// The icon is a number in this field: MB_ICONEXCLAMATION (0x30) equals MB_ICONHAND |
// MB_ICONQUESTION, so mask the type and compare instead of testing single bits.
#define MB_ICONMASK 0x000000F0L
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_APPLMODAL 0x00000000L
#define MB_TOPMOST 0x00040000L

// ShowWindow
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWNA 8
#define SW_RESTORE 9

// SetWindowPos
#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
// These four are markers for SetWindowPos's `after` argument and not windows; they must not be
// dereferenced or kept as handles.
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
// The SWP_NO flags switch parts of the call off: with this one `after` is ignored, with SWP_NOMOVE
// x and y, with SWP_NOSIZE cx and cy.
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
// Needed after a change of GWL_STYLE or GWL_EXSTYLE that alters the frame, so that the frame is
// computed again.
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080

// GetWindowLongPtr
#define GWLP_WNDPROC (-4)
// The system's own values have negative indexes, which leaves the indexes from 0 up to the
// window's extra bytes; for a dialog those begin with the DWLP_ slots.
#define GWLP_HINSTANCE (-6)
#define GWLP_HWNDPARENT (-8)
#define GWLP_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWLP_USERDATA (-21)

// GetWindow
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// system metrics
#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
#define SM_CXSMICON 49
#define SM_CYSMICON 50
#define SM_CXFIXEDFRAME SM_CXDLGFRAME
#define SM_CYFIXEDFRAME SM_CYDLGFRAME

// system parameters
#define SPI_GETWORKAREA 0x0030

// system colours
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28

// AnimateWindow
#define AW_HOR_POSITIVE 0x00000001
#define AW_HOR_NEGATIVE 0x00000002
#define AW_VER_POSITIVE 0x00000004
#define AW_VER_NEGATIVE 0x00000008
#define AW_CENTER 0x00000010
// Turns the animation into one that hides the window; without it the window is shown.
#define AW_HIDE 0x00010000
#define AW_ACTIVATE 0x00020000
#define AW_SLIDE 0x00040000
#define AW_BLEND 0x00080000

// WM_SETICON
#define ICON_SMALL 0
#define ICON_BIG 1

// virtual keys
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F4 0x73

// hooks
#define WH_CBT 5
// The hook gets the new window in wParam and a CBT_CREATEWNDA in lParam, before WM_NCCREATE is
// sent. A nonzero answer prevents the creation.
#define HCBT_CREATEWND 3
#define HCBT_DESTROYWND 4

#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002

// What WM_NCCREATE and WM_CREATE receive: the arguments of CreateWindowExA in nearly reversed
// order. Note cy, cx, y, x, which matters to positional initializers.
struct CREATESTRUCTA {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    // For a child window this is the control id cast to a handle, as in CreateWindowExA's
    // menuOrId.
    HMENU hMenu;
    HWND hwndParent;
    int cy, cx, y, x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
};
struct CBT_CREATEWNDA {
    CREATESTRUCTA* lpcs;
    HWND hwndInsertAfter;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};
typedef MSG* LPMSG;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

struct WNDCLASSA {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Bytes reserved per window, read and written with nonnegative indexes of
    // Get/SetWindowLongPtrA. A class for dialogs has to cover the DWLP_ slots before its own data.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    // By the Windows convention either a brush or a system colour index plus one: COLOR_BTNFACE
    // (15) is given as (HBRUSH)16. The added one keeps index 0 distinct from NULL, which means no
    // background brush.
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
};

// ---- windows
ATOM RegisterClassA(const WNDCLASSA* wc);
int GetClassNameA(HWND hWnd, LPSTR buffer, int size);
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menuOrId, HINSTANCE inst, LPVOID param);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL IsWindowEnabled(HWND hWnd);
// Returns whether the window was disabled before the call, not whether the call succeeded.
BOOL EnableWindow(HWND hWnd, BOOL enable);
// Returns whether the window was visible before the call, so FALSE is no sign of failure.
BOOL ShowWindow(HWND hWnd, int cmd);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL GetWindowRect(HWND hWnd, LPRECT rect);
BOOL GetClientRect(HWND hWnd, LPRECT rect);
BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hWnd, HWND after, int x, int y, int cx, int cy, UINT flags);
BOOL ScreenToClient(HWND hWnd, LPPOINT pt);
BOOL ClientToScreen(HWND hWnd, LPPOINT pt);
BOOL SetWindowTextA(HWND hWnd, LPCSTR text);
int GetWindowTextA(HWND hWnd, LPSTR buffer, int size);
int GetWindowTextLengthA(HWND hWnd);
// For a top-level popup this is the owner and not a parent; GetWindow with GW_OWNER asks for the
// owner alone.
HWND GetParent(HWND hWnd);
HWND GetWindow(HWND hWnd, UINT cmd);
HWND GetDesktopWindow();
HWND GetFocus();
HWND SetFocus(HWND hWnd);
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
HWND WindowFromPoint(POINT pt);
LONG_PTR GetWindowLongPtrA(HWND hWnd, int index);
LONG_PTR SetWindowLongPtrA(HWND hWnd, int index, LONG_PTR value);
// Narrows the value to LONG, which suits styles and ids; pointers kept under GWLP_USERDATA or
// GWLP_WNDPROC have to go through the PtrA functions.
#define GetWindowLongA(h, i) ((LONG)GetWindowLongPtrA(h, i))
#define SetWindowLongA(h, i, v) ((LONG)SetWindowLongPtrA(h, i, v))
BOOL UpdateWindow(HWND hWnd);
BOOL InvalidateRect(HWND hWnd, LPCRECT rect, BOOL erase);
BOOL AnimateWindow(HWND hWnd, DWORD timeMs, DWORD flags);
// After a successful call the region belongs to the window, as on Windows: the caller must neither
// use nor delete the handle again.
int SetWindowRgn(HWND hWnd, HRGN rgn, BOOL redraw);
BOOL GetCursorPos(LPPOINT pt);
int GetSystemMetrics(int index);
// SPI_GETWORKAREA only: the part of the primary screen that no panel or task bar covers (a RECT).
BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID pv, UINT winIni);

// ---- monitors
// A window belongs to the monitor it covers most; rcWork is the part of the monitor that no
// panel or task bar covers.
#define MONITOR_DEFAULTTONULL 0x00000000
#define MONITOR_DEFAULTTOPRIMARY 0x00000001
#define MONITOR_DEFAULTTONEAREST 0x00000002
#define MONITORINFOF_PRIMARY 0x00000001
struct MONITORINFO {
    // Set to sizeof(MONITORINFO) by the caller before GetMonitorInfoA.
    DWORD cbSize;
    RECT rcMonitor;
    RECT rcWork;
    DWORD dwFlags;
};
typedef MONITORINFO* LPMONITORINFO;
HMONITOR MonitorFromPoint(POINT pt, DWORD flags);
HMONITOR MonitorFromRect(LPCRECT rect, DWORD flags);
HMONITOR MonitorFromWindow(HWND hWnd, DWORD flags);
BOOL GetMonitorInfoA(HMONITOR monitor, LPMONITORINFO info);
DWORD GetSysColor(int index);

// ---- messages
// SendMessage from a thread other than the GUI thread waits until the GUI thread has run the
// call, the next time it retrieves messages; it returns 0 at once when the window is gone or
// the program is ending. On the GUI thread the window procedure is called directly.
LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Returns without waiting for the message to be handled, so memory that wParam or lParam points to
// must outlive the call; a local buffer will not do.
BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// For subclassing: call the procedure that SetWindowLongPtrA returned for GWLP_WNDPROC through
// this, and pass on what the new procedure does not handle.
LRESULT CallWindowProcA(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
HHOOK SetWindowsHookExA(int idHook, HOOKPROC proc, HINSTANCE mod, DWORD threadId);
BOOL UnhookWindowsHookEx(HHOOK hook);
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);

// ---- dialogs
// The dialog manager works from the templates that the program registers (resources.h).
struct DialogTemplate;
// Modeless: returns once the dialog is created, and the dialog ends with DestroyWindow.
// DialogBoxIndirectParamA below returns after EndDialog, with the result given there.
HWND CreateDialogIndirectParamA(HINSTANCE inst, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
INT_PTR DialogBoxIndirectParamA(HINSTANCE inst, const DialogTemplate* tmpl, HWND parent, DLGPROC proc,
                                LPARAM param);
BOOL EndDialog(HWND hDlg, INT_PTR result);
LRESULT DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetDlgItem(HWND hDlg, int id);
int GetDlgCtrlID(HWND hWnd);
BOOL SetDlgItemTextA(HWND hDlg, int id, LPCSTR text);
UINT GetDlgItemTextA(HWND hDlg, int id, LPSTR buffer, int size);
LRESULT SendDlgItemMessageA(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND hDlg, HWND ctl, BOOL previous);
// Converts dialog units to pixels in place, using the dialog's font: horizontal units are quarters
// of the average character width, vertical ones eighths of its height. With a 6 by 12 font, 40 by
// 14 units become 60 by 21 pixels.
BOOL MapDialogRect(HWND hDlg, LPRECT rect);

// ---- message boxes: modal, owned by the given window; the owner is disabled while it runs.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
BOOL MessageBeep(UINT type);

// ---- timers: WM_TIMER is posted to the window (or the callback is called) on the GUI thread.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT ms, TIMERPROC proc);
BOOL KillTimer(HWND hWnd, UINT_PTR id);

// ---- icons and cursors from the program's resources
HICON LoadIconA(HINSTANCE inst, LPCSTR name);
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)

// ---- rectangles
BOOL SetRect(LPRECT rc, int left, int top, int right, int bottom);
BOOL OffsetRect(LPRECT rc, int dx, int dy);
// Left and top edges are inside, right and bottom are not: in a rectangle from 0 to 10, x = 9 is
// inside and x = 10 is outside. Adjacent rectangles thus never share a point.
BOOL PtInRect(const RECT* rc, POINT pt);
BOOL IsRectEmpty(const RECT* rc);

// ---- further constants and calls of the windowing subset
#define CW_USEDEFAULT ((int)0x80000000)
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
#define COLOR_HOTLIGHT 26
#define SW_SHOWMINNOACTIVE 7
#define SW_FORCEMINIMIZE 11
#define WM_STYLECHANGED 0x007D
// lParam of WM_STYLECHANGED points to this; wParam, GWL_STYLE or GWL_EXSTYLE, tells which of the
// two styles it describes.
struct STYLESTRUCT {
    DWORD styleOld;
    DWORD styleNew;
};
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define MA_ACTIVATE 1
#define ICON_SMALL2 2
#define SS_NOPREFIX 0x00000080L
#define STN_CLICKED 0
#define ES_PASSWORD 0x0020L
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
// BM_GETSTATE combines this and BST_FOCUS with the check state: 0x0009 is a checked button that
// has the focus. Mask the bits before comparing with BST_CHECKED.
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008
// Same value as DLGC_WANTALLKEYS, so the two cannot be told apart in an answer to WM_GETDLGCODE.
#define DLGC_WANTMESSAGE 0x0004
#define DLGC_WANTCHARS 0x0080
#define DWLP_DLGPROC ((int)sizeof(LRESULT))
// The slots follow one another by size. With 8-byte results and pointers DWLP_MSGRESULT is at 0,
// DWLP_DLGPROC at 8 and this one at 16; computed offsets keep them from overlapping at other
// pointer sizes.
#define DWLP_USER ((int)(sizeof(LRESULT) + sizeof(DLGPROC)))
#define HELPINFO_WINDOW 0x0001
// lParam of WM_HELP points to this. With iContextType equal to HELPINFO_WINDOW, iCtrlId is the
// control's id and hItemHandle its window; MousePos is in screen coordinates.
struct HELPINFO {
    UINT cbSize;
    int iContextType;
    int iCtrlId;
    HANDLE hItemHandle;
    DWORD_PTR dwContextId;
    POINT MousePos;
};

// The GUI thread's message loop: GetMessageA runs the thread's events until WM_QUIT arrives
// (then FALSE); the messages themselves are delivered to their windows as they come.
BOOL GetMessageA(LPMSG msg, HWND hWnd, UINT first, UINT last);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);

// Plain macros without parameters, so they rename the identifier wherever it appears after this
// header, members of unrelated classes included. A class with a method called SendMessage must see
// this header in all of its sources or in none.
#define SendMessage SendMessageA
#define PostMessage PostMessageA
#define DefWindowProc DefWindowProcA
#define CallWindowProc CallWindowProcA
#define MessageBox MessageBoxA
#define SetDlgItemText SetDlgItemTextA
#define GetDlgItemText GetDlgItemTextA
#define SetWindowText SetWindowTextA
#define GetWindowText GetWindowTextA
#define LoadIcon LoadIconA
#define CreateWindowEx CreateWindowExA
