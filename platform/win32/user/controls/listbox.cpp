// LISTBOX: a single-selection list of strings in the program's code page. The host's list
// shows the items and takes the user's choice; only the user's own changes of the selection
// are reported, never those the program makes by message.
#include "platform/win32/user/controls/listbox.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {
namespace {

// The order LBS_SORT keeps: byte order with ASCII letters compared without case.
bool SortsBefore(const std::string& a, const std::string& b)
{
    // A text that is a prefix of another comes first, and "Ab" and "aB" count as equal. The bytes
    // are compared unsigned, so those above 127 sort after ASCII.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        return fold((unsigned char)x) < fold((unsigned char)y);
    });
}

const char* TextOf(LPARAM lParam)
{
    return lParam ? reinterpret_cast<const char*>(lParam) : "";
}

void Notify(HWND box, UINT code)
{
    const WindowRecord* rec = FindWindowRecord(box);
    if (rec && (rec->style & LBS_NOTIFY))
        NotifyParentCommand(*rec, code);
}

}  // namespace

LRESULT ListBoxState::Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    const HWND hWnd = rec.hwnd;
    const int count = int(items.size());
    // The index is judged as an int, so a WPARAM made from -1 is negative and refused.
    const auto valid = [count](WPARAM index) { return int(index) >= 0 && int(index) < count; };
    // The selection follows its item: with item 2 selected, inserting at 2 makes it 3. LB_ERR is
    // -1, below any place inserted at, and stays. The items are changed before the host hears of
    // the row.
    const auto insert = [&](int at, std::string text) {
        items.insert(items.begin() + at, std::move(text));
        if (selected >= at)
            ++selected;
        Host().ListRowsInserted(hWnd, at, 1);
        return LRESULT(at);
    };
    *handled = true;
    switch (msg) {
    case LB_ADDSTRING: {
        std::string text = TextOf(lParam);
        // upper_bound puts a text after those equal to it, so equal texts keep the order they were
        // added in. The binary search relies on the items already being in SortsBefore's order.
        const auto at = (rec.style & LBS_SORT) ? std::upper_bound(items.begin(), items.end(), text, SortsBefore)
                                               : items.end();
        return insert(int(at - items.begin()), std::move(text));
    }
    case LB_INSERTSTRING: {
        const int at = int(wParam);
        // Both -1 and count append; LB_INSERTSTRING takes the place as given, whatever LBS_SORT
        // says.
        if (at < -1 || at > count)
            return LB_ERR;
        return insert(at == -1 ? count : at, TextOf(lParam));
    }
    case LB_DELETESTRING: {
        if (!valid(wParam))
            return LB_ERR;
        const int at = int(wParam);
        items.erase(items.begin() + at);
        // Deleting the selected item leaves none selected; deleting item 1 while 3 is selected
        // makes it 2.
        selected = selected == at ? LB_ERR : selected > at ? selected - 1 : selected;
        Host().ListRowsRemoved(hWnd, at, 1);
        return LRESULT(items.size());
    }
    case LB_RESETCONTENT:
        items.clear();
        selected = LB_ERR;
        Host().ControlChanged(hWnd, ControlChange::rows);
        return 0;
    case LB_GETCOUNT:
        return count;
    case LB_GETTEXTLEN:
        return valid(wParam) ? LRESULT(items[wParam].size()) : LB_ERR;
    case LB_GETTEXT:
        // The caller's buffer holds the text and its terminator (LB_GETTEXTLEN + 1 bytes).
        if (!valid(wParam) || lParam == 0)
            return LB_ERR;
        std::memcpy(reinterpret_cast<char*>(lParam), items[wParam].c_str(), items[wParam].size() + 1);
        return LRESULT(items[wParam].size());
    case LB_SETCURSEL:
        // An index outside the list, -1 included, takes the selection away, and the answer is then
        // LB_ERR even though the message did its work.
        selected = valid(wParam) ? int(wParam) : LB_ERR;
        Host().ControlChanged(hWnd, ControlChange::selection);
        if (selected == LB_ERR)
            return LB_ERR;
        Host().ShowListRow(hWnd, selected);
        return selected;
    case LB_GETCURSEL:
        return selected;
    case LB_GETSEL:
        return valid(wParam) ? LRESULT(int(wParam) == selected) : LB_ERR;
    case LB_GETTOPINDEX:
        return Host().ListTopRow(hWnd);
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        *handled = false;
        return 0;
    }
}

void ListBoxSelected(HWND box, int index)
{
    if (ListBoxState* state = ListBoxClass::Of(box)) {
        // Stored before the parent is notified, so that a parent asking LB_GETCURSEL in its
        // handler gets the new item. The host is not told, as the change came from there.
        state->selected = index;
        Notify(box, LBN_SELCHANGE);
    }
}

void ListBoxDoubleClicked(HWND box)
{
    Notify(box, LBN_DBLCLK);
}

void RegisterListBoxClass() { ListBoxClass::Register("LISTBOX"); }

}  // namespace kv::win
