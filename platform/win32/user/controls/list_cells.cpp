#include "platform/win32/user/controls/list_cells.h"

#include <algorithm>
#include <cstring>

namespace kv::win {
namespace {

constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 256 * 1024;
// Replaced texts stay in the pool until they are both this many bytes and more than the live ones.
constexpr size_t kTolerableGarbage = 1024 * 1024;

}  // namespace

size_t ShownLengthOfLongText(const char* text)
{
    size_t at = 0;
    for (int chars = 0; chars < kMaxCellChars && text[at] != '\0'; ++chars) {
        const unsigned char c = (unsigned char)text[at];
        at += (c >= 0x81 && c <= 0xFE && text[at + 1] != '\0') ? 2 : 1;
    }
    return at;
}

void ListCells::InsertRow(int row)
{
    if (row == m_rows) {
        // One cell at a time: the vector's own resize is a call per row.
        for (int col = 0; col < m_columns; ++col)
            m_cells.emplace_back();
    } else
        m_cells.insert(m_cells.begin() + (ptrdiff_t)Index(row, 0), (size_t)m_columns, Cell{});
    ++m_rows;
}

void ListCells::DeleteRow(int row)
{
    const auto first = m_cells.begin() + (ptrdiff_t)Index(row, 0);
    std::for_each(first, first + m_columns, [this](const Cell& c) { Forget(c); });
    m_cells.erase(first, first + m_columns);
    --m_rows;
    CompactIfWasteful();
}

void ListCells::Clear()
{
    m_cells.clear();
    m_cells.shrink_to_fit();
    m_rows = 0;
    m_blocks.clear();
    ResetPool();
}

void ListCells::ResetPool()
{
    m_blockBytes = 0;
    m_next = nullptr;
    m_left = 0;
    m_pooled = 0;
    m_garbage = 0;
}

void ListCells::Reserve(int rows)
{
    if (rows > Rows())
        m_cells.reserve((size_t)rows * (size_t)m_columns);
}

void ListCells::SetColumns(int columns, int insertedAt, int removedAt)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    const int rows = Rows();
    std::vector<Cell> cells((size_t)rows * (size_t)columns);
    for (int r = 0; r < rows; ++r) {
        for (int from = 0; from < m_columns; ++from) {
            const Cell& cell = m_cells[Index(r, from)];
            if (from == removedAt) {
                Forget(cell);
                continue;
            }
            const int to = from - (removedAt >= 0 && from > removedAt) + (insertedAt >= 0 && from >= insertedAt);
            if (to < columns)
                cells[(size_t)r * (size_t)columns + (size_t)to] = cell;
            else
                Forget(cell);
        }
    }
    m_cells = std::move(cells);
    m_columns = columns;
}

void ListCells::Set(int row, int col, const char* text)
{
    Cell& cell = m_cells[Index(row, col)];
    const size_t length = ShownTextLength(text);
    const bool grows = length > cell.room;
    if (grows) {
        Forget(cell);
        cell.text = Allocate(length);
        cell.room = (uint32_t)length;
    }
    if (length != 0)
        std::memcpy(cell.text, text, length);
    cell.length = (uint32_t)length;
    if (grows && m_garbage != 0)  // a list being filled replaces no text
        CompactIfWasteful();
}

// Out of line: once per block, while the carving below runs for every text.
void ListCells::StartBlock(size_t bytes)
{
    m_blockBytes = std::min(kLargestBlock, std::max(kFirstBlock, m_blockBytes * 2));
    const size_t size = std::max(m_blockBytes, bytes);
    m_blocks.push_back(std::unique_ptr<char[]>(new char[size]));  // not zeroed: every byte is written before it is read
    m_next = m_blocks.back().get();
    m_left = size;
}

// Copies the live texts into a fresh pool once the replaced ones outweigh them.
void ListCells::CompactIfWasteful()
{
    if (m_garbage < kTolerableGarbage || m_garbage * 2 < m_pooled)
        return;
    std::vector<std::unique_ptr<char[]>> old = std::move(m_blocks);
    m_blocks.clear();
    ResetPool();
    for (Cell& cell : m_cells) {
        char* text = Allocate(cell.length);
        if (cell.length != 0)
            std::memcpy(text, cell.text, cell.length);
        cell.text = text;
        cell.room = cell.length;
    }
}

}  // namespace kv::win
