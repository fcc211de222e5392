#include "views/ViewFill.h"

#include <climits>
#include <cstring>

#include "image/ImageState.h"

void SetEditTexts(CWnd& dialog, const EditTexts& edits)
{
    for (const EditText& edit : edits)
        dialog.SetDlgItemText(edit.id, edit.text);
}

void InsertColumns(CListCtrl& list, const ColumnSpec* columns, int count)
{
    for (int i = 0; i < count; ++i)
        list.InsertColumn(i, columns[i].title, LVCFMT_LEFT);
    for (int i = 0; i < count; ++i)
        list.SendMessage(LVM_SETCOLUMNWIDTH, (WPARAM)i, MAKELPARAM(columns[i].width, 0));
}

void AddExtendedStyle(CListCtrl& list, DWORD extra)
{
    const DWORD style = (DWORD)list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(style | extra));
}

namespace {

// What the list view keeps for a cell besides its text.
const uint64_t kCellCost = 64;

}  // namespace

ListFiller::ListFiller(CListCtrl& list)
    : m_list(list), m_file(LoadedView()), m_next(list.GetItemCount()), m_budget(kViewBound / 2)
{
}

bool ListFiller::operator()(const RowCells& row)
{
    if (row.count == 0)
        return true;
    uint64_t cost = row.count * (kCellCost + 1);
    for (const Cell& cell : row)
        cost += cell.size();
    if (cost > m_budget || m_next == INT_MAX)
        return false;
    m_budget -= cost;
    const int item = m_next++;
    m_list.InsertItem(item, Text(row, 0));
    for (size_t sub = 1; sub < row.count; ++sub)
        m_list.SetItemText(item, static_cast<int>(sub), Text(row, sub));
    return true;
}

// A cell not known to be plain: a string of the file whose zero byte lies in the file is
// handed over as it is; one cut short, at the limit or at the file's end, is copied into a
// buffer that only grows (a string's assignment costs several times more than the few bytes of
// a cell).
const char* ListFiller::Terminated(const Cell& cell)
{
    if (cell.empty())
        return "";
    if (EndsInZero(cell, m_file))
        return cell.data();
    if (m_text.size() <= cell.size())
        m_text.resize(cell.size() + 1);
    std::memcpy(m_text.data(), cell.data(), cell.size());
    m_text[cell.size()] = '\0';
    return m_text.data();
}
