// Copying a view's content into its controls: the dialogs format nothing themselves.
#pragma once

#include "platform/mfc/mfc.h"
#include "views/content/ViewContent.h"

void SetEditTexts(CWnd& dialog, const EditTexts& edits);
// Inserts the columns left-aligned, then sets their widths in pixels.
void InsertColumns(CListCtrl& list, const ColumnSpec* columns, int count);
// Appends the rows: each row's first text as the item, the others as its subitems.
void AppendRows(CListCtrl& list, const Rows& rows);
// ORs extra bits into the list's extended list-view style.
void AddExtendedStyle(CListCtrl& list, DWORD extra);
