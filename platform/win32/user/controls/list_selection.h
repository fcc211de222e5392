// Which rows of a list view are selected, kept as item views keep it: a mark per row, stored
// with the row's cells so that it moves with the row, and on top of the marks the rows of the
// last command that counts from an anchor (Shift with a click or a key), which the next such
// command replaces rather than adds to. No Qt here.
#pragma once

#include <climits>

#include "platform/win32/user/controls/list_cells.h"

namespace kv::win {

// How a click, a key or a message changes the selection.
enum SelectionCommand {
    kNoUpdate = 0,
    kClear = 1,
    kSelect = 2,
    kDeselect = 4,
    kToggle = 8,
    kCurrent = 16,  // replaces the rows the last such command gave
    kClearAndSelect = kClear | kSelect,
    kSelectCurrent = kSelect | kCurrent,
};

class ListSelection {
public:
    explicit ListSelection(ListCells& cells) : m_cells(cells) {}

    bool IsSelected(int row) const
    {
        if (m_rangeFrom >= 0 && row >= Low() && row <= High())
            return m_rangeSelects;
        return m_cells.Marked(row);
    }
    int Count() const;

    // Applies a command to the rows from..to, in either order (-1: no rows, for kClear).
    void Apply(int from, int to, int command);
    // The rows of the last command from the anchor become marks like any others.
    void Finalize()
    {
        if (m_rangeFrom >= 0)
            MarkRange();
    }

    // Before a row is inserted at `row`, or the row `row` deleted, in the cells. Inline: a
    // fill calls it for every row.
    void WillInsertRow(int row)
    {
        Finalize();
        if (m_markedHigh >= row) {
            ++m_markedHigh;
            m_markedLow += m_markedLow >= row ? 1 : 0;
        }
    }
    void WillDeleteRow(int row);
    // After the cells were cleared.
    void Reset();

private:
    int Low() const { return m_rangeFrom < m_rangeTo ? m_rangeFrom : m_rangeTo; }
    int High() const { return m_rangeFrom < m_rangeTo ? m_rangeTo : m_rangeFrom; }
    void MarkRange();
    void Mark(int row, bool selected);
    void ClearMarks();

    ListCells& m_cells;
    int m_rangeFrom = -1, m_rangeTo = -1;  // -1: none
    bool m_rangeSelects = true;
    // No row outside these has a mark: clearing the marks looks at these rows only.
    int m_markedLow = INT_MAX, m_markedHigh = -1;
};

}  // namespace kv::win
