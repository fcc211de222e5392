// The rows of a list view: cells by column, each row with room for every column from the moment
// it is inserted, the rows in chunks of a fixed size that never move once allocated (appending
// a row copies nothing), and the texts packed into a pool of large blocks, so a list of
// hundreds of thousands of rows costs one small record per cell and no allocation per text.
// Each row also carries a mark of the list's own (its selection), which moves with the row.
// No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/win32/codepage.h"
#include "platform/win32/listcell.h"
#include "platform/win32/short_copy.h"

namespace kv::win {

// The length in bytes of the first kv::kListCellChars characters of a zero-terminated string
// in the program's code page.
// A text longer than a cell shows is walked out of line.
[[gnu::noinline]] inline size_t BytesShownOfLongText(std::string_view text)
{
    return BytesOfChars(text, kListCellChars);
}
inline size_t ShownTextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    // No more than two bytes a character.
    const size_t bytes = strnlen(text, 2 * kListCellChars);
    return bytes <= kListCellChars ? bytes : BytesShownOfLongText(std::string_view(text, bytes));
}

class ListCells {
public:
    // `columns` cells per row; at least one, the item's own text.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    // Inserts an empty, unmarked row before `row` (0 <= row <= Rows()).
    void InsertRow(int row)
    {
        if (m_rows == (int)m_chunks.size() * kChunkRows)
            AddChunk();
        if (row < m_rows)
            OpenRow(row);
        else
            ClearRow(row);  // a chunk's rows are cleared as they come into use, not all at once
        ++m_rows;
    }
    void DeleteRow(int row);
    void Clear();

    // A column of empty cells before `col`, or the cells of column `col` gone, in every row.
    void SetColumns(int columns, int insertedAt, int removedAt);

    // The first kListCellChars characters of `text` (nullptr: empty) become the cell's text.
    // Inline where it is called: a list being filled sets one cell per message.
    [[gnu::always_inline]] void Set(int row, int col, const char* text)
    {
        Cell& cell = At(row, col);
        const size_t length = ShownTextLength(text);
        const bool grows = length > cell.room;
        if (grows) {
            Forget(cell);
            cell.text = Allocate(length);
            cell.room = (uint16_t)length;
        }
        CopyShort(cell.text, text, length);
        cell.length = (uint16_t)length;
        if (grows && m_garbage != 0)  // a list being filled replaces no text
            CompactIfWasteful();
    }
    std::string_view Text(int row, int col) const
    {
        const Cell& c = At(row, col);
        return std::string_view(c.text, c.length);
    }

    bool Marked(int row) const { return At(row, 0).mark != 0; }
    void SetMarked(int row, bool marked) { At(row, 0).mark = marked ? 1 : 0; }

private:
    // A cell's text is at most 2 * kListCellChars bytes: its length and room fit in 16 bits.
    struct Cell {
        char* text;
        uint16_t length;
        uint16_t room;  // bytes of the pool this cell may overwrite in place
        uint32_t mark;  // in a row's first cell only
    };
    struct FreeChunk {
        void operator()(Cell* cells) const { std::free(cells); }
    };
    using Chunk = std::unique_ptr<Cell[], FreeChunk>;
    static constexpr int kChunkShift = 8;
    static constexpr int kChunkRows = 1 << kChunkShift;

    Cell* RowAt(int row) { return &m_chunks[(size_t)row >> kChunkShift][(size_t)(row & (kChunkRows - 1)) * (size_t)m_columns]; }
    const Cell* RowAt(int row) const
    {
        return &m_chunks[(size_t)row >> kChunkShift][(size_t)(row & (kChunkRows - 1)) * (size_t)m_columns];
    }
    Cell& At(int row, int col) { return RowAt(row)[col]; }
    const Cell& At(int row, int col) const { return RowAt(row)[col]; }

    void AddChunk();
    void ClearRow(int row)
    {
        Cell* cells = RowAt(row);
        for (int col = 0; col < m_columns; ++col)
            cells[col] = Cell{};
    }
    // Moves the rows from `row` on one down, into the room after the last row, and clears `row`.
    void OpenRow(int row);

    // Carves `bytes` out of the pool (nullptr for none).
    char* Allocate(size_t bytes)
    {
        if (bytes == 0)
            return nullptr;
        if (m_left < bytes)
            StartBlock(bytes);
        char* text = m_next;
        m_next += bytes;
        m_left -= bytes;
        m_pooled += bytes;
        return text;
    }
    [[gnu::noinline]] void StartBlock(size_t bytes);
    void Forget(const Cell& cell) { m_garbage += cell.room; }
    void CompactIfWasteful();
    // Forgets the text pool's accounting; its blocks are already gone.
    void ResetPool();

    int m_columns = 1;
    int m_rows = 0;
    static Chunk NewChunk(int columns);  // its cells not cleared
    std::vector<Chunk> m_chunks;  // kChunkRows rows of m_columns cells each

    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockBytes = 0;  // the size of the last block, which doubles up to a limit
    char* m_next = nullptr;
    size_t m_left = 0;
    size_t m_pooled = 0;   // bytes handed out of the pool
    size_t m_garbage = 0;  // of those, the bytes no cell refers to any more
};

}  // namespace kv::win
