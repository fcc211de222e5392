// The list view's state as its window procedure keeps it: the columns, the rows' cells and
// their selection, the focused and the hot row, the styles. The painting half reads it where
// it is (a table model over it answers the header and the cells' delegate). No Qt here.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/commctl.h"
#include "platform/win32/user/controls/list_cells.h"
#include "platform/win32/user/controls/list_selection.h"

namespace kv::win {

struct ListColumn {
    std::string title;
    int fmt = LVCFMT_LEFT;
    int subItem = 0;
};

struct ListViewState {
    explicit ListViewState(DWORD windowStyle) : style(windowStyle) {}
    ListViewState(const ListViewState&) = delete;
    ListViewState& operator=(const ListViewState&) = delete;

    DWORD style;       // the window's LVS_ styles
    DWORD exStyle = 0;  // LVS_EX_ styles
    std::vector<ListColumn> columns;
    ListCells cells;
    ListSelection selection{cells};
    int hot = -1;
    int focus = -1;  // the current row, LVIS_FOCUSED
    int focusColumn = 0;
    int anchor = -1;  // where a range with Shift begins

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

    UINT State(int row) const
    {
        UINT state = IsSelected(row) ? LVIS_SELECTED : 0;
        if (row == focus)
            state |= LVIS_FOCUSED;
        return state;
    }

    // The first row after `start` (-1: from the first) with the LVNI_ flags' state, or -1.
    int NextItem(int start, UINT flags) const
    {
        for (int row = std::max(-1, start) + 1; row < Rows(); ++row) {
            if ((flags & LVNI_SELECTED) && !IsSelected(row))
                continue;
            if ((flags & LVNI_FOCUSED) && row != focus)
                continue;
            return row;
        }
        return -1;
    }

    // Inserts before `at`, or appends when `at` is past the end; the cells move with it.
    int InsertColumn(int at, ListColumn column)
    {
        at = std::clamp(at, 0, ColumnCount());
        columns.insert(columns.begin() + at, std::move(column));
        cells.SetColumns(ColumnCount(), at, -1);
        return at;
    }

    bool DeleteColumn(int col)
    {
        if (col < 0 || col >= ColumnCount())
            return false;
        columns.erase(columns.begin() + col);
        cells.SetColumns(ColumnCount(), -1, col);
        return true;
    }
};

}  // namespace kv::win
