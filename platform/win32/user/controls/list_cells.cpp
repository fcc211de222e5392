/*
 * Keeps cell records in chunks of rows and their texts in a pool of blocks handed out front to
 * back. Inserting or deleting a row copies the records of the rows after it, while the texts stay
 * where they are. Space a cell gives up is not reused but counted as garbage, until a compaction
 * copies the live texts into new blocks. Compacting and clearing free the old blocks, so a view
 * returned by Text() must not be kept across a change.
 */
#include "platform/win32/user/controls/list_cells.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace kv::win {
namespace {

constexpr size_t kFirstBlock = 4096;
constexpr size_t kLargestBlock = 256 * 1024;
// Replaced texts stay in the pool until they are both this many bytes and more than the live ones.
constexpr size_t kTolerableGarbage = 1024 * 1024;

}  // namespace

ListCells::Chunk ListCells::NewChunk(int columns)
{
    // malloc leaves the cells undefined: a row must be cleared or filled before it is read.
    Cell* cells = static_cast<Cell*>(std::malloc((size_t)kChunkRows * (size_t)columns * sizeof(Cell)));
    if (cells == nullptr)
        throw std::bad_alloc();
    return Chunk(cells);
}

void ListCells::AddChunk() { m_chunks.push_back(NewChunk(m_columns)); }

void ListCells::OpenRow(int row)
{
    const size_t bytes = sizeof(Cell) * (size_t)m_columns;
    // From the end down, so that each row is copied before it is overwritten. RowAt(m_rows) exists
    // because InsertRow adds a chunk first when the last one is full.
    for (int r = m_rows; r > row; --r)
        std::memcpy(RowAt(r), RowAt(r - 1), bytes);
    ClearRow(row);
}

void ListCells::DeleteRow(int row)
{
    std::for_each(RowAt(row), RowAt(row) + m_columns, [this](const Cell& c) { Forget(c); });
    const size_t bytes = sizeof(Cell) * (size_t)m_columns;
    for (int r = row; r + 1 < m_rows; ++r)
        std::memcpy(RowAt(r), RowAt(r + 1), bytes);
    --m_rows;
    // With 257 rows in two chunks, one deletion leaves 256 <= 1 * 256, and the second chunk, now
    // empty, is freed.
    if (m_rows <= ((int)m_chunks.size() - 1) * kChunkRows)
        m_chunks.pop_back();
    CompactIfWasteful();
}

void ListCells::Clear()
{
    m_chunks.clear();
    m_chunks.shrink_to_fit();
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

void ListCells::SetColumns(int columns, int insertedAt, int removedAt)
{
    columns = std::max(1, columns);
    if (columns == m_columns)
        return;
    std::vector<Chunk> chunks;
    for (size_t i = 0; i < m_chunks.size(); ++i)
        chunks.push_back(NewChunk(columns));
    for (int r = 0; r < m_rows; ++r) {
        const Cell* from = RowAt(r);
        Cell* to = &chunks[(size_t)r >> kChunkShift][(size_t)(r & (kChunkRows - 1)) * (size_t)columns];
        // The first cell may be removed or shifted, so the row's mark is carried apart from the
        // cells.
        const uint32_t mark = from[0].mark;
        for (int col = 0; col < columns; ++col)
            to[col] = Cell{};
        for (int col = 0; col < m_columns; ++col) {
            const Cell& cell = from[col];
            if (col == removedAt) {
                Forget(cell);
                continue;
            }
            // Removing column 1 sends cell 2 to place 1; inserting at 1 sends cell 1 to place 2.
            const int at = col - (removedAt >= 0 && col > removedAt) + (insertedAt >= 0 && col >= insertedAt);
            if (at < columns)
                to[at] = cell;
            else
                Forget(cell);
        }
        for (int col = 0; col < columns; ++col)
            to[col].mark = 0;
        to[0].mark = mark;
    }
    m_chunks = std::move(chunks);
    m_columns = columns;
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
    // m_pooled includes the garbage: 1 MiB of it stays among 3 MiB handed out, but is compacted
    // away among 2 MiB.
    if (m_garbage < kTolerableGarbage || m_garbage * 2 < m_pooled)
        return;
    // The old blocks must outlive the loop, which copies out of them.
    std::vector<std::unique_ptr<char[]>> old = std::move(m_blocks);
    m_blocks.clear();
    ResetPool();
    for (int r = 0; r < m_rows; ++r) {
        for (Cell* cell = RowAt(r); cell != RowAt(r) + m_columns; ++cell) {
            char* text = Allocate(cell->length);
            if (cell->length != 0)
                std::memcpy(text, cell->text, cell->length);
            cell->text = text;
            cell->room = cell->length;
        }
    }
}

}  // namespace kv::win
