#include "views/ViewFill.h"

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

void AppendRows(CListCtrl& list, const Rows& rows)
{
    const int first = list.GetItemCount();
    for (size_t r = 0; r < rows.size(); ++r) {
        const int item = first + static_cast<int>(r);
        const Row& row = rows[r];
        if (row.empty())
            continue;
        list.InsertItem(item, row[0]);
        for (size_t sub = 1; sub < row.size(); ++sub)
            list.SetItemText(item, static_cast<int>(sub), row[sub]);
    }
}

void AddExtendedStyle(CListCtrl& list, DWORD extra)
{
    const DWORD style = (DWORD)list.SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
    list.SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, (LPARAM)(style | extra));
}
