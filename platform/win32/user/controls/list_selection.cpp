/*
 * Works out which rows are selected from two layers: the marks in the cells and one pending range
 * that overrides them. A command either replaces the range or first turns it into marks and then
 * changes those. The range is kept by row number, so it must become marks before rows shift.
 */
#include "platform/win32/user/controls/list_selection.h"

#include <algorithm>

namespace kv::win {

int ListSelection::Count() const
{
    int count = 0;
    for (int row = 0; row < m_cells.Rows(); ++row)
        count += IsSelected(row) ? 1 : 0;
    return count;
}

void ListSelection::Mark(int row, bool selected)
{
    m_cells.SetMarked(row, selected);
    if (selected) {
        m_markedLow = std::min(m_markedLow, row);
        m_markedHigh = std::max(m_markedHigh, row);
    }
}

void ListSelection::ClearMarks()
{
    // The bounds may be wider than the marks and reach past the last row, hence the clamping.
    for (int row = std::max(0, m_markedLow); row <= std::min(m_markedHigh, m_cells.Rows() - 1); ++row)
        m_cells.SetMarked(row, false);
    m_markedLow = INT_MAX;
    m_markedHigh = -1;
}

void ListSelection::MarkRange()
{
    // Read before the range is reset, since both are computed from it.
    const int low = Low(), high = High();
    m_rangeFrom = m_rangeTo = -1;
    for (int row = low; row <= high; ++row)
        Mark(row, m_rangeSelects);
}

void ListSelection::Apply(int from, int to, int command)
{
    if (command == kNoUpdate)
        return;
    if (command & kClear) {
        ClearMarks();
        m_rangeFrom = m_rangeTo = -1;
    }
    // After kClear there is no range left to keep; otherwise the old range becomes marks, which a
    // toggle then reads.
    if (!(command & kCurrent))
        Finalize();
    if (from < 0 || to < 0 || !(command & (kSelect | kDeselect | kToggle)))
        return;
    if (command & kCurrent) {
        // Only the range is stored: going from 5..9 to 5..7 lets rows 8 and 9 fall back to their
        // own marks.
        m_rangeFrom = from;
        m_rangeTo = to;
        m_rangeSelects = !(command & kDeselect);
        return;
    }
    for (int row = std::min(from, to); row <= std::max(from, to); ++row)
        Mark(row, (command & kToggle) ? !m_cells.Marked(row) : (command & kSelect) != 0);
}

void ListSelection::WillDeleteRow(int row)
{
    Finalize();
    // Bounds 3..7 become 3..6 when row 5 goes.
    if (m_markedHigh >= row)
        --m_markedHigh;
    if (m_markedLow > row && m_markedLow != INT_MAX)
        --m_markedLow;
}

void ListSelection::Reset()
{
    m_rangeFrom = m_rangeTo = -1;
    m_markedLow = INT_MAX;
    m_markedHigh = -1;
}

}  // namespace kv::win
