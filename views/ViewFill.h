// Copying a view's content into its controls: the dialogs format nothing themselves.
#pragma once

#include <string>

#include "platform/mfc/mfc.h"
#include "views/content/ViewContent.h"

void SetEditTexts(CWnd& dialog, const EditTexts& edits);
// Inserts the columns left-aligned, then sets their widths in pixels.
void InsertColumns(CListCtrl& list, const ColumnSpec* columns, int count);
// ORs extra bits into the list's extended list-view style.
void AddExtendedStyle(CListCtrl& list, DWORD extra);

// Appends the rows a producer hands it to a list: each row's first cell as the item, the
// others as its subitems. Producers are given kListCellChars, since a cell shows no more.
//
// A file's tables can claim far more rows than any real file has (a table in a sparse hole
// goes on for millions of rows, in a file of any apparent size). So that a window holds at
// most kViewBound whatever the file and its tables claim, a list stops taking rows once its
// cells would hold more than half of that (a window has at most two lists), counting each
// cell's text and the list's own cost per cell. Real files stay far below: 100,000 exports
// cost about 30 MB.
constexpr uint64_t kViewBound = uint64_t(256) << 20;

class ListFiller {
public:
    explicit ListFiller(CListCtrl& list);
    bool operator()(const RowCells& row);

private:
    // The cell as the list takes it, a C string. A cell that a zero byte ends already is handed
    // over as it is: the producer's own, a plain one unlooked at.
    const char* Text(const RowCells& row, size_t i) { return row.Plain(i) ? row[i].data() : Terminated(row[i]); }
    [[gnu::noinline]] const char* Terminated(const Cell& cell);

    CListCtrl& m_list;
    const kv::ByteView& m_file;  // where a cell's text may lie in the file
    int m_next;
    uint64_t m_budget;
    std::string m_text;  // a cell's text with its zero byte, the buffer kept from cell to cell
};
