// The EDIT class, single-line: alignment, a sunken border, read-only text that can still be
// selected and copied, selections by character position, and EN_CHANGE to the parent when the
// text changes. The host's line edit paints it and does the user's own editing.
#include "platform/win32/user/controls/control_edit.h"

#include <algorithm>
#include <utility>

#include "platform/win32/codepage.h"
#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {
namespace {

// What the user can type into an edit (its default text limit). A text set with WM_SETTEXT is
// not held to it: the edit holds and shows that text whole, however long.
const DWORD kDefaultTextLimit = 32767;

DWORD CharacterCount(std::string_view text)
{
    DWORD count = 0;
    for (size_t at = 0; at < text.size(); at += kv::CharBytesAt(text, at))
        ++count;
    return count;
}

// EM_SETSEL: (0, -1) selects everything, a start of -1 removes the selection and leaves the
// caret where it is.
void Select(EditState& edit, intptr_t start, intptr_t end)
{
    const auto length = intptr_t(edit.length);
    if (start < 0) {
        edit.anchor = edit.caret;
        return;
    }
    if (end < 0 || end > length)
        end = length;
    if (start > length)
        start = length;
    edit.anchor = DWORD(start);
    edit.caret = DWORD(end);
}

LRESULT GetSelection(const EditState& edit, WPARAM startOut, LPARAM endOut)
{
    const DWORD start = std::min(edit.anchor, edit.caret);
    const DWORD end = std::max(edit.anchor, edit.caret);
    if (auto* s = reinterpret_cast<DWORD*>(startOut))
        *s = start;
    if (auto* e = reinterpret_cast<DWORD*>(endOut))
        *e = end;
    return MAKELRESULT(std::min(start, DWORD(0xFFFF)), std::min(end, DWORD(0xFFFF)));
}

}  // namespace

LRESULT EditState::Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    const HWND hWnd = rec.hwnd;
    *handled = true;
    switch (msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
        const std::string before = msg == WM_SETTEXT ? rec.text : std::string();
        const LRESULT result = DefWindowProcA(hWnd, msg, wParam, lParam);
        WindowRecord* now = FindWindowRecord(hWnd);
        if (!now)
            return result;
        length = CharacterCount(now->text);
        limit = std::max(kDefaultTextLimit, length);
        anchor = caret = 0;  // the text shows from its start
        Host().ControlChanged(hWnd, ControlChange::text);
        // A new edit reports no change for its initial text.
        if (msg == WM_SETTEXT && now->text != before)
            NotifyParentCommand(*now, EN_CHANGE);
        return result;
    }
    case EM_SETSEL:
        Select(*this, intptr_t(wParam), lParam);
        Host().ControlChanged(hWnd, ControlChange::selection);
        return 0;
    case EM_GETSEL:
        return GetSelection(*this, wParam, lParam);
    case EM_SETREADONLY:
        rec.style = wParam ? (rec.style | ES_READONLY) : (rec.style & ~DWORD(ES_READONLY));
        Host().ControlChanged(hWnd, ControlChange::style);
        return TRUE;
    case WM_COPY:
        if (anchor != caret && !(rec.style & ES_PASSWORD))
            Host().EditCommand(hWnd, msg);
        return 0;
    case WM_CUT:
    case WM_PASTE:
    case WM_CLEAR:
        if (!(rec.style & ES_READONLY))
            Host().EditCommand(hWnd, msg);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    default:
        *handled = false;
        return 0;
    }
}

void EditSelected(HWND edit, DWORD anchor, DWORD caret)
{
    if (EditState* state = EditClass::Of(edit)) {
        state->anchor = anchor;
        state->caret = caret;
    }
}

void EditEdited(HWND edit, std::string text, DWORD length)
{
    WindowRecord* rec = FindWindowRecord(edit);
    EditState* state = EditClass::Of(rec);
    if (!state)
        return;
    rec->text = std::move(text);
    state->length = length;
    NotifyParentCommand(*rec, EN_CHANGE);
}

void RegisterEditClass() { EditClass::Register("EDIT"); }

}  // namespace kv::win
