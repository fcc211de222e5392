// What the windows would show for one file, from the views' content functions (never
// formatted here), for the two writers of korvane-dump. The fixed parts are gathered; the
// rows of the lists are produced one at a time while a writer writes them, from the image
// state of the file just loaded.
#pragma once

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/Output.h"
#include "views/content/ViewContent.h"

struct FileDump {
    std::string path;  // as given on the command line
    bool loaded = false;
    CString load;        // the load's failure text when !loaded
    std::string reason;  // and why, in the system's words (UTF-8)
    // The rest is filled only for a loaded file.
    bool pe32Plus = false;  // a PE32+ (64-bit) optional header, read with the PE32 layouts all the same
    EditTexts summary;
    EditTexts metadata;  // what the metadata worker writes into edits 1011 and 1008
    std::vector<std::pair<int, const char*>> guards;  // per "MORE" button: nullptr or its message
    // A view is absent when its button's guard fails; the lists' rows come from the image state.
    std::optional<EditTexts> dos;
    std::optional<EditTexts> fileHeader;
    std::optional<OptionalHeaderContentData> optional;
    bool sections = false;
    bool imports = false;
    std::optional<EditTexts> exports;  // the edits; the rows follow them
};

struct OpenedFile;

// Loads the file (path in UTF-8, as the terminal gives it) into the image state and collects
// the fixed parts of what each window shows. The image state stays loaded for the writers.
// A file the folder walk opened is loaded from that descriptor (which this closes), never by
// its path again.
FileDump DumpFile(const std::string& path, const OpenedFile* opened = nullptr);
// What each window shows of the file already in the image state, without the metadata
// worker's two fields, which DumpFile adds.
FileDump DumpLoadedImage(const std::string& path);

// Lets go of the pages of the loaded file read so far: they are the file's, read again from
// the page cache when needed, so a dump's memory does not grow with the tables it walks.
void ReleaseReadPages();
// ReleaseReadPages once the faults since the last release may have brought in enough of the
// file to be worth one (korvane-dump's, a program of one thread: the faults are its own).
void ReleaseFaultedPages();

// One file's output: JSON (one line, UTF-8, with its newline) or the readable text (UTF-8,
// with the windows' own labels). When the output passes its limit it ends at the last row
// that fitted, with a marker; both return false then.
bool WriteJson(const FileDump& dump, DumpOutput& out);
// The JSON keyed by the windows' control ids, rows as arrays of cells: the form that
// cross-checks a window control by control (--json=ids).
bool WriteJsonIds(const FileDump& dump, DumpOutput& out);
bool WriteText(const FileDump& dump, DumpOutput& out);

// A cell as the window shows it, without the blanks a list puts around its own numbers to
// lay them out, as the JSON keyed by field names has it (the Python module's rows too). A
// string read from the file (a cell that lies in it) is kept as it is, blanks included.
Cell UnpaddedCell(Cell cell);
// The bytes of a row's cells.
inline uint64_t TextBytes(const RowCells& row)
{
    uint64_t bytes = 0;
    for (const Cell& cell : row)
        bytes += cell.size();
    return bytes;
}
// The cell without the blanks at its start and its end.
inline Cell WithoutBlanks(Cell cell)
{
    if (cell.empty() || (cell.front() != ' ' && cell.back() != ' '))
        return cell;
    // The common cell, a list's number: fewer than eight blanks, all before it.
    if (cell.size() >= 8 && cell.back() != ' ') {
        uint64_t word;
        std::memcpy(&word, cell.data(), 8);
        if (word != 0x2020202020202020ull) {
            const size_t blanks = static_cast<size_t>(__builtin_ctzll(word ^ 0x2020202020202020ull) / 8);
            return Cell(cell.data() + blanks, cell.size() - blanks);
        }
    }
    size_t begin = 0, end = cell.size();
    // The blanks before a number, eight at a time: the first byte that is not one is the
    // lowest set byte of the word XOR eight blanks.
    for (uint64_t word; begin + 8 <= end; begin += 8) {
        std::memcpy(&word, cell.data() + begin, 8);
        if (word != 0x2020202020202020ull) {
            begin += static_cast<size_t>(__builtin_ctzll(word ^ 0x2020202020202020ull) / 8);
            break;
        }
    }
    while (begin < end && cell[begin] == ' ')
        ++begin;
    while (end > begin && cell[end - 1] == ' ')
        --end;
    return Cell(cell.data() + begin, end - begin);
}
