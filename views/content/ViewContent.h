// What each window shows, as texts: pure functions of the image state. The dialogs copy
// these into their controls, korvane-dump prints them; neither formats anything itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/cstring.h"
#include "platform/win32/byteview.h"
#include "platform/win32/listcell.h"
#include "res/texts.h"

// An edit of a window: its id, the key korvane-dump's JSON names it by (the PE/COFF field it
// shows), the label beside it and its text.
struct EditText {
    int id;
    const char* key;
    const char* label;
    CString text;
};
using EditTexts = std::vector<EditText>;

// A list column: the key korvane-dump's JSON names its cells by, its title and width.
struct ColumnSpec {
    const char* key;
    const char* title;
    int width;  // pixels
};

// ---- rows of the lists, produced one at a time
// A cell's text, in the code page. A string read from the file is the file's own bytes in the
// mapped view, never copied; the other cells are the producer's, each a CString's text or a
// literal, so a zero byte follows them. Valid during the call only.
using Cell = std::string_view;
// Whether a zero byte follows the cell's text, as it follows a C string's. The producer's own
// cells are followed by one; a string of `file` is when its zero byte lies in the file, the
// only byte read for it (one cut at its limit or at the file's end is not).
inline bool EndsInZero(const Cell& cell, const kv::ByteView& file)
{
    if (cell.data() == nullptr)
        return false;
    if (file.Contains(cell.data()))
        return file.Holds(file.OffsetOf(cell.data()) + cell.size(), 1) && cell.data()[cell.size()] == '\0';
    return cell.data()[cell.size()] == '\0';
}
struct RowCells {
    const Cell* cells;
    size_t count;
    // Bit i set: cell i is the producer's own printable ASCII, with nothing any form escapes
    // (no backslash, no quote), so a writer copies it as it is.
    uint32_t plain = 0;
    bool Plain(size_t i) const { return (plain >> i) & 1; }
    const Cell* begin() const { return cells; }
    const Cell* end() const { return cells + count; }
    const Cell& operator[](size_t i) const { return cells[i]; }
};

// What a producer hands each row to, in order; it returns false to stop the rows there.
// A reference to any callable, not owned: the callable outlives the producer's call.
class RowSink {
public:
    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, RowSink>>>
    // Implicit, so that a lambda is passed where a sink is asked for.
    RowSink(F&& f)
        : m_object(const_cast<void*>(static_cast<const void*>(&f))),
          m_call([](void* o, const RowCells& row) {
              return static_cast<bool>((*static_cast<std::remove_reference_t<F>*>(o))(row));
          })
    {
    }
    bool operator()(const RowCells& row) const { return m_call(m_object, row); }

private:
    void* m_object;
    bool (*m_call)(void*, const RowCells&);
};

// A producer given a string limit cuts the strings read from the file after that many
// characters of the code page, never inside a double-byte character: the windows give a list
// cell's (kListCellChars), since a cell keeps no more, while korvane-dump prints them whole.
using kv::kListCellChars;
constexpr uint64_t kWholeString = UINT64_MAX;

// ---- main window
// The path edit's label, and the 18 summary fields, in the order they are written.
inline constexpr const char* kPathLabel = kv::texts::kPathLabel;
EditTexts SummaryContent();
// The two fields the metadata worker writes after a load (1011, then 1008), with their labels.
EditTexts MetadataContent(const CString& creationDate, const CString& fileVersion);
// The message of the "MORE" button's guard when it fails, or nullptr when it holds.
// pathEditEmpty: whether edit 1000 (the path) is empty, as the window reads it.
const char* GuardFailure(int buttonId, bool pathEditEmpty);
// The six "MORE" buttons, in template order.
extern const int kMoreButtonIds[6];

// ---- DOS header view: 19 edits, in the order they are written.
EditTexts DosHeaderContent();

// ---- file header view: 7 edits.
EditTexts FileHeaderContent();

// ---- optional header view: 30 edits and the 64 lines of the data-directory list.
inline constexpr const char* kDirectoryListLabel = kv::texts::kDirectoryListLabel;
// One entry of DataDirectory: its name (the IMAGE_DIRECTORY_ENTRY_ constant's), and its two
// fields as hex fields, as the list box's lines show them.
struct DataDirectoryTexts {
    const char* name;
    CString virtualAddress;
    CString size;
};
struct OptionalHeaderContentData {
    EditTexts edits;
    std::vector<DataDirectoryTexts> directories;  // the sixteen, none when the header was not located
    std::vector<CString> directoryLines;          // four per entry, made from `directories`
};
OptionalHeaderContentData OptionalHeaderContent();

// ---- section table view: one row per section header.
extern const ColumnSpec kSectionColumns[6];
void ForEachSectionRow(RowSink sink);

// ---- import table view: one row per descriptor above; below, the rows a click on DLL row
// `dllRow` shows (none for a row that does not exist). A producer given `firstRow` starts at
// that row, as if the rows before it had been handed on (the caller has seen them).
extern const ColumnSpec kImportDllColumns[6];
extern const ColumnSpec kImportFunctionColumns[3];
void ForEachImportDllRow(RowSink sink, uint64_t stringLimit = kWholeString, uint64_t firstRow = 0);
void ForEachImportFunctionRow(uint64_t dllRow, RowSink sink, uint64_t stringLimit = kWholeString,
                              uint64_t firstRow = 0);

// ---- export table view: the edits 1000 to 1009, and one row per exported name.
extern const ColumnSpec kExportColumns[4];
EditTexts ExportEdits();
void ForEachExportRow(RowSink sink, uint64_t stringLimit = kWholeString, uint64_t firstRow = 0);
