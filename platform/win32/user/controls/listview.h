// Inside the layer only: the list view's state, which its window procedure keeps and its
// painting half (the host's list, host/controls/) reads where it is, and what that half calls
// when the user's input changes it: the columns, the rows' cells and their selection, the
// focused and the hot row, the styles.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/user/controls/control_logic.h"
#include "platform/win32/user/controls/list_cells.h"
#include "platform/win32/user/controls/list_selection.h"

namespace kv::win {

constexpr int kListDefaultColumnWidth = 50;  // a column inserted without LVCF_WIDTH

struct ListColumn {
    std::string title;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
};

struct ListViewState final : ControlState {
    HWND hwnd = nullptr;
    DWORD style = 0;    // the window's LVS_ styles, as it was made
    DWORD exStyle = 0;  // LVS_EX_ styles
    std::vector<ListColumn> columns;
    ListCells cells;
    ListSelection selection{cells};
    int hot = -1;
    int focus = -1;  // the current row, LVIS_FOCUSED
    int focusColumn = 0;
    int anchor = -1;    // where a range with Shift begins
    int pressRow = -1;  // the row the button went down on
    // Rows came or went since the native list last laid its rows out; it is told once, and
    // clears this when it has.
    bool layoutPending = false;
    // A screen reader follows this list's changes (the host's accessibility says so): only then
    // is it told of them, which a fill would otherwise pay for once a row.
    bool watched = false;

    int Rows() const { return cells.Rows(); }
    int ColumnCount() const { return (int)columns.size(); }
    ListColumn* ColumnAt(int col) { return col >= 0 && col < ColumnCount() ? &columns[(size_t)col] : nullptr; }
    bool Multiple() const { return !(style & LVS_SINGLESEL); }
    bool IsSelected(int row) const { return selection.IsSelected(row); }
    bool IsHot(int row) const { return row >= 0 && row == hot; }

    // The cell's text; empty for a cell never set or past the columns. The row must exist.
    std::string_view Text(int row, int sub) const
    {
        return sub >= 0 && sub < cells.Columns() ? cells.Text(row, sub) : std::string_view();
    }

    // A column's LVCFMT_ alignment; the first column is always left-aligned in report view.
    int AlignmentOf(int col) const
    {
        return col <= 0 || col >= ColumnCount() ? LVCFMT_LEFT : columns[(size_t)col].fmt & 0x3;
    }

    // The selection shows in the first column only unless whole rows are selected, and not
    // without the focus unless LVS_SHOWSELALWAYS.
    bool ShowsSelectionIn(int column, bool focused) const
    {
        if (column > 0 && !(exStyle & LVS_EX_FULLROWSELECT))
            return false;
        return (style & LVS_SHOWSELALWAYS) || focused;
    }

    // What the user's input does, as the messages do it too: a selection command (list_selection.h)
    // on the rows from..to; the focus moved to a cell, scrolled into sight when it changes and
    // `scroll` asks; the row under the pointer with tracking selection (-1: none).
    void Select(int from, int to, int command);
    void SetFocusRow(int row, int column, bool scroll = true);
    void SetHot(int row);

    // The messages that fill a list (one per cell) are answered on the class's short way.
    static bool AlwaysAnswers(UINT msg) { return msg == LVM_SETITEMTEXTA || msg == LVM_INSERTITEMA; }
    [[gnu::noinline]] LRESULT Answer(UINT msg, WPARAM wParam, LPARAM lParam);
    LRESULT Message(WindowRecord& rec, UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);

private:
    [[gnu::noinline]] LRESULT InsertItem(const LVITEMA* item);
    [[gnu::noinline]] LRESULT OtherMessage(UINT msg, WPARAM wParam, LPARAM lParam, bool* handled);
    int InsertItem(int at, const char* text);
    bool SetText(int row, int sub, const char* text);
    bool DeleteItem(int row);
    void DeleteAll();
    void RowsChanged();
    void TellReader(DWORD event, LONG idChild);
    void SetState(int row, UINT state, UINT mask);
    UINT State(int row) const;
    int NextItem(int start, UINT flags) const;
    BOOL GetColumn(int col, LVCOLUMNA* out);
    BOOL SetColumn(int col, const LVCOLUMNA& in);
    int InsertColumn(int at, const LVCOLUMNA& in);
    DWORD SetExtendedStyle(DWORD mask, DWORD style);
};
using ListViewClass = ControlLogic<ListViewState>;

}  // namespace kv::win
