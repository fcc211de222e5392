// SysListView32 in report view: the rows live in the control's own storage (strings in the
// program's code page, their selection beside them), which the messages fill and read. The
// host's list paints them and turns the user's input into selections and focus moves here;
// what it must show anew it is told through the driver.
#include "platform/win32/user/controls/listview.h"

#include <cstring>

#include "platform/win32/user/windows/host_driver.h"

namespace kv::win {
namespace {

constexpr LONG kLabelRect = 2;  // LVIR_LABEL: the first column's cell only

// Copies at most cchTextMax - 1 bytes and a terminator; returns the bytes copied.
int CopyText(std::string_view text, LPSTR buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    // One byte is kept for the terminator: "hello" into a buffer of 4 gives "hel" and returns 3.
    const int n = std::min((int)text.size(), size - 1);
    if (n > 0)  // an empty view's data() may be null, which memcpy must not be given
        std::memcpy(buffer, text.data(), (size_t)n);
    buffer[n] = '\0';
    return n;
}

// LPSTR_TEXTCALLBACK ((LPSTR)-1) asks the parent for the text: this list keeps none.
const char* TextOf(LPCSTR text) { return text == (LPCSTR)-1 ? nullptr : text; }
// A null text and the callback value both give an empty title; std::string must not be built from
// a null pointer.
std::string TitleOf(LPCSTR text)
{
    const char* title = TextOf(text);
    return title ? std::string(title) : std::string();
}

}  // namespace

inline void ListViewState::TellReader(DWORD event, LONG idChild)
{
    if (watched)
        Host().NotifyControlEvent(hwnd, event, idChild);
}

void ListViewState::Select(int from, int to, int command)
{
    // The selection is updated first, so whoever is told below reads the new state. They are told
    // of every command but kNoUpdate, even one that leaves the same rows selected.
    selection.Apply(from, to, command);
    if (command != kNoUpdate) {
        Host().ControlChanged(hwnd, ControlChange::selection);
        TellReader(EVENT_OBJECT_SELECTIONWITHIN, 0);
    }
}

void ListViewState::SetFocusRow(int row, int column, bool scroll)
{
    // Without a change nothing is scrolled either, even when `scroll` asks for it.
    if (row == focus && column == focusColumn)
        return;
    const int from = focus;
    focus = row;
    focusColumn = column;
    // Child ids count from one, 0 being the list itself, so row 0 is child 1. A move between
    // columns of the same row, or to no row, is not reported to the reader.
    if (row != from && row >= 0)
        TellReader(EVENT_OBJECT_FOCUS, row + 1);
    Host().ListViewFocusMoved(hwnd, from, scroll);
}

void ListViewState::SetHot(int row)
{
    // Without tracking selection each request becomes "no hot row", which is how SetExtendedStyle
    // can switch it off.
    if (!(exStyle & LVS_EX_TRACKSELECT))
        row = -1;
    if (row == hot)
        return;
    hot = row;
    Host().ControlChanged(hwnd, ControlChange::hot);
}

// Rows appended in one turn are laid out together, before the list is next painted.
inline void ListViewState::RowsChanged()
{
    // The reader hears of each change, so this stands before the early return; the host is told
    // once until it clears layoutPending.
    TellReader(EVENT_OBJECT_REORDER, 0);
    if (layoutPending)
        return;
    // Set before the call: a host that lays out at once and clears the flag would otherwise find
    // it set again afterwards.
    layoutPending = true;
    Host().ControlChanged(hwnd, ControlChange::rows);
}

void ListViewState::SetState(int row, UINT state, UINT mask)
{
    if (mask & LVIS_SELECTED) {
        const bool selected = (state & LVIS_SELECTED) != 0;
        // In a single-selection list the row replaces the one selected before; in the other kind
        // it is added to the selection.
        Select(row, row, !selected ? kDeselect : Multiple() ? kSelect : kClearAndSelect);
    }
    // The focus can be given this way but not taken: a mask with LVIS_FOCUSED and a state without
    // it changes nothing.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED))
        SetFocusRow(row, 0);
}

UINT ListViewState::State(int row) const
{
    UINT state = IsSelected(row) ? LVIS_SELECTED : 0;
    if (row == focus)
        state |= LVIS_FOCUSED;
    return state;
}

int ListViewState::NextItem(int start, UINT flags) const
{
    // The search begins after `start`: -1 begins at row 0, and 4 at row 5. When both flags are
    // given, a row must meet both.
    for (int row = std::max(-1, start) + 1; row < Rows(); ++row) {
        if ((flags & LVNI_SELECTED) && !IsSelected(row))
            continue;
        if ((flags & LVNI_FOCUSED) && row != focus)
            continue;
        return row;
    }
    return -1;
}

// Inline: LVM_INSERTITEMA answers in one frame.
[[gnu::always_inline]] inline int ListViewState::InsertItem(int at, const char* text)
{
    at = std::min(at, Rows());
    // Has to come before the cells change: it turns the pending range into marks, and the range is
    // numbered by the rows as they are now.
    selection.WillInsertRow(at);
    if (at < Rows()) {
        // These follow their rows: with the focus on 5, a row inserted at 3 or at 5 makes it 6. A
        // value of -1 stays, since `at` is not negative.
        for (int* row : {&focus, &anchor, &pressRow})
            *row += *row >= at ? 1 : 0;
    }
    // The row must exist before its text is set; it arrives cleared, so its other cells are empty.
    cells.InsertRow(at);
    cells.Set(at, 0, text);
    RowsChanged();
    return at;
}

[[gnu::always_inline]] inline bool ListViewState::SetText(int row, int sub, const char* text)
{
    // The cells do no range check of their own. They have one column even while the list has none,
    // so an item's own text can be stored before the first column is inserted.
    if (row < 0 || row >= Rows() || sub < 0 || sub >= cells.Columns())
        return false;
    cells.Set(row, sub, text);
    // A pending layout takes in the whole list, so a fill does not report each cell.
    if (!layoutPending)
        Host().ListViewRowChanged(hwnd, row);
    return true;
}

bool ListViewState::DeleteItem(int row)
{
    if (row < 0 || row >= Rows())
        return false;
    // The focus goes to a neighbour of its row; a single-selection list selects it too.
    const bool hadFocus = row == focus;
    int next = -1;  // numbered as after the removal
    // With rows 0 to 4, a single-selection list losing row 2 goes to the row that takes its
    // number, and losing 4 goes to 3. A multiple-selection list losing 2 goes to 1, and losing 0
    // stays at 0. When the only row goes, the result is -1 in both.
    if (hadFocus)
        next = !Multiple() ? (row + 1 < Rows() ? row : row - 1) : (row > 0 ? row - 1 : Rows() > 1 ? 0 : -1);
    // The selection goes first, while its row numbers still match the cells.
    selection.WillDeleteRow(row);
    cells.DeleteRow(row);
    // The focus must become -1 here if its row went: when `next` equals the deleted number,
    // SetFocusRow would otherwise see no change and return without telling anyone.
    for (int* at : {&anchor, &pressRow, &focus})
        *at = *at == row ? -1 : *at - (*at > row ? 1 : 0);
    if (next >= 0) {
        if (!Multiple())
            Select(next, next, kClearAndSelect);
        SetFocusRow(next, focusColumn);
    }
    RowsChanged();
    Host().ListViewRowChanged(hwnd, -1);
    return true;
}

void ListViewState::DeleteAll()
{
    // The cells go before the selection is reset, the order Reset asks for. The columns stay.
    cells.Clear();
    selection.Reset();
    focus = anchor = pressRow = -1;
    SetHot(-1);
    RowsChanged();
}

BOOL ListViewState::GetColumn(int col, LVCOLUMNA* out)
{
    ListColumn* column = ColumnAt(col);
    if (column == nullptr || out == nullptr)
        return FALSE;
    if (out->mask & LVCF_FMT)
        out->fmt = column->fmt;
    // The width is the one field the host keeps; the others come from the column's record.
    if (out->mask & LVCF_WIDTH)
        out->cx = Host().ListViewColumnWidth(hwnd, col);
    if (out->mask & LVCF_TEXT)
        CopyText(column->title, out->pszText, out->cchTextMax);
    if (out->mask & LVCF_SUBITEM)
        out->iSubItem = column->subItem;
    return TRUE;
}

BOOL ListViewState::SetColumn(int col, const LVCOLUMNA& in)
{
    ListColumn* column = ColumnAt(col);
    if (column == nullptr)
        return FALSE;
    if (in.mask & LVCF_FMT)
        column->fmt = in.fmt;
    if (in.mask & LVCF_TEXT)
        column->title = TitleOf(in.pszText);
    if (in.mask & LVCF_SUBITEM)
        column->subItem = in.iSubItem;
    // A negative width becomes 0 here, while LVM_SETCOLUMNWIDTH hands it on to the host.
    if (in.mask & LVCF_WIDTH)
        Host().SizeListViewColumn(hwnd, col, std::max(0, in.cx));
    Host().ListViewColumnChanged(hwnd, col);
    return TRUE;
}

// Inserts before `at`, or appends when `at` is past the end; the cells move with it.
int ListViewState::InsertColumn(int at, const LVCOLUMNA& in)
{
    ListColumn column;
    if (in.mask & LVCF_FMT)
        column.fmt = in.fmt;
    if (in.mask & LVCF_TEXT)
        column.title = TitleOf(in.pszText);
    // With three columns, 10 becomes 3, which appends, and -1 becomes 0.
    const int col = std::clamp(at, 0, ColumnCount());
    column.subItem = (in.mask & LVCF_SUBITEM) ? in.iSubItem : col;
    columns.insert(columns.begin() + col, std::move(column));
    // Follows the insertion into `columns`, so that the count includes the new column. For the
    // very first column the count stays at the cells' minimum of one, and texts already stored
    // appear under it.
    cells.SetColumns(ColumnCount(), col, -1);
    Host().ListViewColumnInserted(hwnd, col);
    // The width can be set once the host has the column, hence after the insertion.
    Host().SizeListViewColumn(hwnd, col, (in.mask & LVCF_WIDTH) ? std::max(0, in.cx) : kListDefaultColumnWidth);
    return col;
}

DWORD ListViewState::SetExtendedStyle(DWORD mask, DWORD newStyle)
{
    const DWORD old = exStyle;
    // A zero mask replaces all the styles; otherwise only the masked bits change: old 0x21 with
    // mask 0x01 and new 0 gives 0x20.
    exStyle = mask == 0 ? newStyle : (old & ~mask) | (newStyle & mask);
    if (!(exStyle & LVS_EX_TRACKSELECT))
        SetHot(-1);
    Host().ControlChanged(hwnd, ControlChange::style);
    return old;
}

// The messages that fill a list, on a short path of their own: a program sends one per cell.
// A row's cells after its first one are the most of them: their message is answered here in
// one frame, the cell stored inline; the row's insertion is out of line.
LRESULT ListViewState::Answer(UINT msg, WPARAM wParam, LPARAM lParam)
{
    const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
    // A null or callback text empties the cell and still counts as success.
    if (msg == LVM_SETITEMTEXTA)
        return item != nullptr && SetText((int)wParam, item->iSubItem, TextOf(item->pszText));
    // Of the two messages AlwaysAnswers lets through, this is the other one, LVM_INSERTITEMA.
    return InsertItem(item);
}

LRESULT ListViewState::InsertItem(const LVITEMA* item)
{
    // A row is made by its first cell; the later cells are set by messages of their own.
    if (item == nullptr || item->iItem < 0 || item->iSubItem != 0)
        return -1;
    const int row = InsertItem(item->iItem, (item->mask & LVIF_TEXT) ? TextOf(item->pszText) : nullptr);
    // Uses the row returned, not iItem, which may lie past the end: item 100 in a list of 3
    // becomes row 3.
    if (item->mask & LVIF_STATE)
        SetState(row, item->state, item->stateMask);
    return row;
}

inline LRESULT ListViewState::Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    if (AlwaysAnswers(msg)) {
        *handled = true;
        return Answer(msg, wParam, lParam);
    }
    // The handle is needed by each later call to the host, so it is taken as the window is made.
    // Creation is left unhandled so that its usual processing goes on.
    if (msg == WM_NCCREATE) {
        hwnd = rec.hwnd;
        style = rec.style;
        *handled = false;
        return 0;
    }
    return OtherMessage(msg, wParam, lParam, handled);
}

LRESULT ListViewState::OtherMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled)
{
    *handled = true;
    switch (msg) {
    case LVM_GETITEMCOUNT:
        return Rows();
    // The count is a hint for reserving room, and the cells grow as rows come, so there is nothing
    // to do.
    case LVM_SETITEMCOUNT:
        return TRUE;
    case LVM_INSERTCOLUMNA:
        return lParam ? InsertColumn((int)wParam, *reinterpret_cast<const LVCOLUMNA*>(lParam)) : -1;
    case LVM_DELETECOLUMN: {
        const int col = (int)wParam;
        if (ColumnAt(col) == nullptr)
            return FALSE;
        columns.erase(columns.begin() + col);
        // Deleting the last remaining column asks for 0 columns, which the cells raise to 1, so
        // the items' own texts survive it.
        cells.SetColumns(ColumnCount(), -1, col);
        Host().ListViewColumnRemoved(hwnd, col);
        return TRUE;
    }
    case LVM_GETCOLUMNA:
        return GetColumn((int)wParam, reinterpret_cast<LVCOLUMNA*>(lParam));
    case LVM_SETCOLUMNA:
        return lParam ? SetColumn((int)wParam, *reinterpret_cast<const LVCOLUMNA*>(lParam)) : FALSE;
    case LVM_SETCOLUMNWIDTH:
        if (ColumnAt((int)wParam) == nullptr)
            return FALSE;
        // The low word is read as signed: 0xFFFF reaches the host as -1, not as 65535.
        Host().SizeListViewColumn(hwnd, (int)wParam, (short)LOWORD(lParam));
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return ColumnAt((int)wParam) ? Host().ListViewColumnWidth(hwnd, (int)wParam) : 0;
    case LVM_GETITEMTEXTA: {
        LVITEMA* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr)
            return 0;
        const int row = (int)wParam;
        if (row < 0 || row >= Rows())
            return CopyText(std::string_view(), item->pszText, item->cchTextMax);
        return CopyText(Text(row, item->iSubItem), item->pszText, item->cchTextMax);
    }
    case LVM_SETITEMA: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr || item->iItem < 0 || item->iItem >= Rows())
            return FALSE;
        // The text goes first: if its cell does not exist, the message fails with the state
        // untouched.
        if ((item->mask & LVIF_TEXT) && !SetText(item->iItem, item->iSubItem, TextOf(item->pszText)))
            return FALSE;
        // The state belongs to the whole row, so it is taken only with the item itself, not with a
        // later cell.
        if ((item->mask & LVIF_STATE) && item->iSubItem == 0)
            SetState(item->iItem, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMA: {
        LVITEMA* item = reinterpret_cast<LVITEMA*>(lParam);
        if (item == nullptr || item->iItem < 0 || item->iItem >= Rows())
            return FALSE;
        if (item->mask & LVIF_TEXT)
            CopyText(Text(item->iItem, item->iSubItem), item->pszText, item->cchTextMax);
        if (item->mask & LVIF_STATE)
            item->state = State(item->iItem) & item->stateMask;
        return TRUE;
    }
    case LVM_DELETEITEM:
        return DeleteItem((int)wParam);
    case LVM_DELETEALLITEMS:
        DeleteAll();
        return TRUE;
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return exStyle;
    case LVM_SETEXTENDEDLISTVIEWSTYLE:
        return SetExtendedStyle((DWORD)wParam, (DWORD)lParam);
    case LVM_GETHOTITEM:
        return hot;
    case LVM_SETHOTITEM: {
        const int old = hot;
        // A row outside the list means none; the answer is the row that was hot before.
        SetHot((int)wParam >= 0 && (int)wParam < Rows() ? (int)wParam : -1);
        return old;
    }
    case LVM_GETNEXTITEM:
        return NextItem((int)wParam, LOWORD(lParam));
    case LVM_GETSELECTEDCOUNT:
        return selection.Count();
    case LVM_SETITEMSTATE: {
        const LVITEMA* item = reinterpret_cast<const LVITEMA*>(lParam);
        if (item == nullptr)
            return FALSE;
        const int row = (int)wParam;
        // Row -1 stands for every row. Each is set in turn, so a focus given this way ends on the
        // last one.
        if (row == -1) {
            for (int r = 0; r < Rows(); ++r)
                SetState(r, item->state, item->stateMask);
            return TRUE;
        }
        if (row < 0 || row >= Rows())
            return FALSE;
        SetState(row, item->state, item->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return (int)wParam >= 0 && (int)wParam < Rows() ? (State((int)wParam) & (UINT)lParam) : 0;
    case LVM_GETITEMRECT: {
        RECT* rc = reinterpret_cast<RECT*>(lParam);
        const int row = (int)wParam;
        if (rc == nullptr || row < 0 || row >= Rows())
            return FALSE;
        // rc->left carries the wanted part in, and the same rectangle carries the answer out, so
        // the part is read as the call is made.
        return Host().ListViewItemRect(hwnd, row, rc->left == kLabelRect, rc);
    }
    case LVM_HITTEST:
    case LVM_SUBITEMHITTEST: {
        LVHITTESTINFO* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr)
            return -1;
        int column = -1;
        info->iItem = Host().ListViewHitTest(hwnd, info->pt, &column);
        // A hit that names no column counts as column 0; plain LVM_HITTEST reports 0 whatever the
        // column.
        info->iSubItem = msg == LVM_SUBITEMHITTEST && info->iItem >= 0 ? std::max(0, column) : 0;
        info->flags = info->iItem >= 0 ? LVHT_ONITEMLABEL : LVHT_NOWHERE;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        if ((int)wParam < 0 || (int)wParam >= Rows())
            return FALSE;
        Host().ShowListViewCell(hwnd, (int)wParam, 0);
        return TRUE;
    case LVM_GETHEADER:
        return 0;  // the headers are part of this control, not a window of their own
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
        *handled = false;
        return 0;
    }
}

void RegisterListViewClass() { ListViewClass::Register(WC_LISTVIEWA); }

}  // namespace kv::win
