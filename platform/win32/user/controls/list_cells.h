// The texts of a list view: rows of cells, each row with room for every column from the moment
// it is inserted, and the texts themselves packed into a pool of large blocks, so a list of
// hundreds of thousands of rows costs one small record per cell and no allocation per text.
// No Qt here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace kv::win {

// Common controls show at most this many characters of an item; a cell keeps no more.
constexpr int kMaxCellChars = 259;

// The length in bytes of the first kMaxCellChars characters of a zero-terminated string in
// the program's code page (936: a lead byte 0x81-0xFE and the byte after it are one character).
size_t ShownLengthOfLongText(const char* text);
inline size_t ShownTextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    // Up to kMaxCellChars bytes are never more characters than a cell keeps.
    const size_t bytes = strnlen(text, kMaxCellChars + 1);
    return bytes <= kMaxCellChars ? bytes : ShownLengthOfLongText(text);
}

class ListCells {
public:
    // `columns` cells per row; at least one, the item's own text.
    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }

    // Inserts an empty row before `row` (0 <= row <= Rows()).
    void InsertRow(int row);
    void DeleteRow(int row);
    void Clear();
    void Reserve(int rows);

    // A column of empty cells before `col`, or the cells of column `col` gone, in every row.
    void SetColumns(int columns, int insertedAt, int removedAt);

    // The first kMaxCellChars characters of `text` (nullptr: empty) become the cell's text.
    void Set(int row, int col, const char* text);
    std::string_view Text(int row, int col) const
    {
        const Cell& c = m_cells[Index(row, col)];
        return std::string_view(c.text, c.length);
    }

private:
    struct Cell {
        char* text = nullptr;
        uint32_t length = 0;
        uint32_t room = 0;  // bytes of the pool this cell may overwrite in place
    };

    size_t Index(int row, int col) const { return (size_t)row * (size_t)m_columns + (size_t)col; }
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
    int m_rows = 0;  // kept, not divided out of the cells' count on every message
    std::vector<Cell> m_cells;

    std::vector<std::unique_ptr<char[]>> m_blocks;
    size_t m_blockBytes = 0;  // the size of the last block, which doubles up to a limit
    char* m_next = nullptr;
    size_t m_left = 0;
    size_t m_pooled = 0;   // bytes handed out of the pool
    size_t m_garbage = 0;  // of those, the bytes no cell refers to any more
};

}  // namespace kv::win
