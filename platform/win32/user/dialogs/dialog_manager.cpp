// The dialog manager at work: the dialog class's procedure (which calls the program's dialog
// procedure first), the keyboard (Tab among tab stops in template order, Enter for the default
// button, Escape for IDCANCEL) and the calls that find and talk to a dialog's controls.
#include <algorithm>

#include "platform/win32/startup.h"
#include "platform/win32/user/windows/wm_internal.h"

namespace kv::win {
namespace {

// Messages whose result the dialog procedure returns itself, not through DWLP_MSGRESULT.
bool ReturnsDirectly(UINT msg)
{
    // For these messages the return value is itself the answer, such as the brush of a WM_CTLCOLOR
    // message, so DefDlgProcA must pass it on whole. For all others a nonzero return only means
    // "handled" and the answer is in msgResult.
    switch (msg) {
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case 0x0039:  // WM_COMPAREITEM
    case 0x002E:  // WM_VKEYTOITEM
    case 0x002F:  // WM_CHARTOITEM
        return true;
    default:
        return false;
    }
}

// Looks at the control's own style bits, not at its parents, so BuildDialog can find the first tab
// stop while the dialog itself is still hidden.
bool Selectable(const WindowRecord& rec)
{
    return (rec.style & WS_VISIBLE) && !(rec.style & WS_DISABLED);
}

// The direct child of the dialog that holds ctl (ctl itself, usually).
HWND DirectChild(HWND dialog, HWND ctl)
{
    // The focus may be in a window nested inside a control, so the walk climbs the parent links;
    // it gives null for a window not under the dialog, and for the dialog itself.
    for (const WindowRecord* rec = FindWindowRecord(ctl); rec; rec = FindWindowRecord(rec->parent)) {
        if (rec->parent == dialog)
            return rec->hwnd;
    }
    return nullptr;
}

// The old button loses its default look before the new one gets it, so two never show it at once.
// An id of 0 leaves the dialog without a default button.
void SetDefaultButton(HWND dialog, DialogState& state, int id)
{
    if (state.defaultId && state.defaultId != id)
        SendDlgItemMessageA(dialog, state.defaultId, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    state.defaultId = id;
    if (id)
        SendDlgItemMessageA(dialog, id, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

LRESULT DefaultDialogProcessing(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive while CreateWindowExA is still running, because BuildDialog
    // attaches the state only afterwards.
    DialogState* state = DialogStateOf(dialog);
    switch (msg) {
    case WM_CLOSE: {
        // The close box and Alt+F4 press Cancel.
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return 0;
        }
        // Posted, not sent, so WM_CLOSE has returned before the command is handled. A dialog
        // without a Cancel button still gets IDCANCEL, with a null handle.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return 0;
    }
    case DM_GETDEFID:
        // The id is in the low word and the DC_HASDEFID mark in the high word; a plain 0 makes
        // HandleDialogKey fall back to IDOK.
        return state && state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (state)
            SetDefaultButton(dialog, *state, int(wParam));
        return TRUE;
    case WM_NEXTDLGCTL: {
        // A nonzero low word of lParam means wParam is the control's handle; otherwise wParam is a
        // direction, nonzero for the previous tab stop.
        HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                   : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (next)
            SetDialogFocus(next);
        return 0;
    }
    case WM_INITDIALOG:
        // BuildDialog sets the first focus only on a nonzero answer, so a dialog procedure that
        // returns FALSE here keeps the focus it chose.
        return FALSE;
    default:
        return DefWindowProcA(dialog, msg, wParam, lParam);
    }
}

}  // namespace

void SetDialogFocus(HWND control)
{
    if (!FindWindowRecord(control))
        return;
    SetFocus(control);
    // An edit given the focus by the dialog manager has its text selected.
    if (SendMessageA(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        SendMessageA(control, EM_SETSEL, 0, -1);
}

// True means the key was used up here, false that the caller still has to deliver it. The focused
// control is asked first, with the key in wParam, so it can claim some keys and leave others.
bool HandleDialogKey(HWND dialog, HWND focus, int vk, bool shift)
{
    const UINT code = focus ? UINT(SendMessageA(focus, WM_GETDLGCODE, WPARAM(vk), 0)) : 0;
    if (code & DLGC_WANTMESSAGE)
        return false;
    switch (vk) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return false;
        const HWND next = GetNextDlgTabItem(dialog, focus, shift);
        if (next)
            SetDialogFocus(next);
        return true;
    }
    case VK_RETURN: {
        int id;
        HWND button;
        if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
            // A push button with the focus is the default one while it has it.
            id = GetDlgCtrlID(focus);
            button = focus;
        } else {
            const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
            button = GetDlgItem(dialog, id);
        }
        if (button && !IsWindowEnabled(button)) {
            MessageBeep(0);
            return true;
        }
        // The command may destroy the dialog, so nothing here touches it afterwards.
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(button));
        return true;
    }
    case VK_ESCAPE: {
        const HWND cancel = GetDlgItem(dialog, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel)) {
            MessageBeep(0);
            return true;
        }
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(cancel));
        return true;
    }
    default:
        return false;
    }
}

void RegisterDialogClass()
{
    RegisterBuiltinClass(BuiltinClass{kDialogClass, &DefDlgProcA});
}

}  // namespace kv::win

using namespace kv::win;

LRESULT DefDlgProcA(HWND hDlg, UINT msg, WPARAM wParam, LPARAM lParam)
{
    WindowRecord* rec = FindWindowRecord(hDlg);
    if (!rec)
        return 0;
    const DialogState* state = DialogStateOf(hDlg);
    if (state && state->proc) {
        // Cleared so that an earlier message's result is not returned for this one. A message sent
        // to the same dialog from inside the procedure clears it too, so the procedure should set
        // its result last.
        rec->msgResult = 0;
        const DLGPROC proc = state->proc;
        const INT_PTR handled = proc(hDlg, msg, wParam, lParam);
        // The procedure may have destroyed the window, and the record with it, so the record is
        // looked up again before msgResult is read.
        rec = FindWindowRecord(hDlg);
        if (!rec)
            return handled;
        if (handled)
            return ReturnsDirectly(msg) ? handled : rec->msgResult;
    }
    return DefaultDialogProcessing(hDlg, msg, wParam, lParam);
}

HWND GetDlgItem(HWND hDlg, int id)
{
    if (!kv::IsGuiThread())
        return HWND(RunOnGuiThread([=] { return LRESULT(GetDlgItem(hDlg, id)); }));
    const WindowRecord* rec = FindWindowRecord(hDlg);
    if (!rec)
        return nullptr;
    // Only direct children are searched, and the first match wins when several controls share an
    // id.
    for (HWND child : rec->children) {
        const WindowRecord* c = FindWindowRecord(child);
        if (c && c->id == id)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    if (!kv::IsGuiThread())
        return int(RunOnGuiThread([=] { return LRESULT(GetDlgCtrlID(hWnd)); }));
    const WindowRecord* rec = FindWindowRecord(hWnd);
    return rec ? rec->id : 0;
}

BOOL SetDlgItemTextA(HWND hDlg, int id, LPCSTR text)
{
    if (!kv::IsGuiThread())
        return BOOL(RunOnGuiThread([=] { return LRESULT(SetDlgItemTextA(hDlg, id, text)); }));
    const HWND item = GetDlgItem(hDlg, id);
    return item ? BOOL(SendMessageA(item, WM_SETTEXT, 0, LPARAM(text ? text : ""))) : FALSE;
}

UINT GetDlgItemTextA(HWND hDlg, int id, LPSTR buffer, int size)
{
    if (!kv::IsGuiThread())
        return UINT(RunOnGuiThread([=] { return LRESULT(GetDlgItemTextA(hDlg, id, buffer, size)); }));
    // Emptied before the lookup, so the caller reads an empty string even when the control does
    // not exist.
    if (buffer && size > 0)
        buffer[0] = '\0';
    const HWND item = GetDlgItem(hDlg, id);
    if (!item || !buffer || size <= 0)
        return 0;
    return UINT(SendMessageA(item, WM_GETTEXT, WPARAM(size), LPARAM(buffer)));
}

LRESULT SendDlgItemMessageA(HWND hDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (!kv::IsGuiThread())
        return RunOnGuiThread([=] { return SendDlgItemMessageA(hDlg, id, msg, wParam, lParam); });
    const HWND item = GetDlgItem(hDlg, id);
    // A missing control gives 0, which the caller cannot tell from a control that answered 0.
    return item ? SendMessageA(item, msg, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND hDlg, HWND ctl, BOOL previous)
{
    const WindowRecord* dialog = FindWindowRecord(hDlg);
    if (!dialog || dialog->children.empty())
        return nullptr;
    const std::vector<HWND>& children = dialog->children;
    const int n = int(children.size());
    const HWND start = ctl ? DirectChild(hDlg, ctl) : nullptr;
    const auto at = std::find(children.begin(), children.end(), start);
    // Without a starting control, the search starts before the first (after the last).
    int index = at == children.end() ? (previous ? 0 : n - 1) : int(at - children.begin());
    for (int step = 0; step < n; ++step) {
        // Adding n - 1 steps back without going negative: with 4 children, 0 becomes (0 + 3) % 4 =
        // 3, and forward from 3 gives (3 + 1) % 4 = 0. The nth step lands on the starting child
        // again, so a lone tab stop finds itself.
        index = (index + (previous ? n - 1 : 1)) % n;
        const WindowRecord* c = FindWindowRecord(children[size_t(index)]);
        if (c && (c->style & WS_TABSTOP) && Selectable(*c))
            return c->hwnd;
    }
    // With no tab stop to go to, the starting child is returned, or null if there was none.
    return start;
}
