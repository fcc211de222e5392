// korvane-dump's readable text: each window under its caption, each edit beside its label,
// each list as tab-separated rows under its column titles.
#include <cstdio>

#include "cli/FileDump.h"
#include "platform/win32/resources.h"
#include "res/resource.h"

namespace {

// Each line is a unit of the output (see DumpOutput::Keep): one that does not fit is left
// out. A table's rows share the limit with the views after it (see DumpOutput::Share): a
// table that reaches its share ends with a marker, and the views after it follow.
const char kTableCut[] = "[truncated: the rest of this table passed the output limit]\n";
const uint64_t kTableMarkerBytes = 16 + sizeof kTableCut;  // with its indent

class Text {
public:
    explicit Text(DumpOutput& out) : o(out) {}
    DumpOutput& o;

    // A line of the program's own text (a message, a list box line).
    bool Line(std::string_view ansi, int indent)
    {
        const size_t mark = o.Mark();
        o.Blanks(indent);
        o.Text(ansi);
        o.Raw('\n');
        return o.Keep(mark);
    }
    // A DLL's name from the file, after an empty line, above the functions it imports.
    bool DllHeading(std::string_view ansi)
    {
        const size_t mark = o.Mark();
        o.Raw("\n  ");
        o.EscapedText(ansi);
        o.Raw('\n');
        return o.Keep(mark);
    }
    // A window's caption, after an empty line.
    void Caption(int dialogId)
    {
        const size_t mark = o.Mark();
        o.Raw('\n');
        const DialogTemplate* t = FindDialogResource(dialogId);
        if (t && t->caption) {
            o.Text(t->caption);
        } else {
            char id[16];
            std::snprintf(id, sizeof id, "[%d]", dialogId);
            o.Raw(id);
        }
        o.Raw('\n');
        o.Keep(mark);
    }
    void Edits(const EditTexts& edits)
    {
        for (const EditText& e : edits) {
            const size_t mark = o.Mark();
            o.Blanks(2);
            o.Text(e.label);
            o.Raw(' ');
            o.EscapedText(e.text.str());
            o.Raw('\n');
            o.Keep(mark);
        }
    }
    bool Cells(const RowCells& row, int indent)
    {
        if (TextBytes(row) > DumpOutput::kLargeUnit)
            return LongCells(row, indent);
        const size_t mark = o.Mark();
        WriteCells(row, indent);
        return o.Keep(mark);
    }
    void WriteCells(const RowCells& row, int indent)
    {
        o.Blanks(indent);
        for (size_t i = 0; i < row.count; ++i) {
            if (i)
                o.Raw('\t');
            if (row.Plain(i))
                o.Raw(row[i]);
            else
                o.EscapedText(row[i]);
        }
        o.Raw('\n');
    }
    // A row too long to hold (see DumpOutput::WriteUnit).
    [[gnu::noinline]] bool LongCells(const RowCells& row, int indent)
    {
        const size_t mark = o.Mark();
        const size_t keepBy = o.WriteUnit(
            mark, TextBytes(row), [&] { WriteCells(row, indent); },
            [this](uint64_t n) { return o.WouldKeep(n) ? DumpOutput::Plan::kStream : DumpOutput::Plan::kRefuse; });
        return keepBy == DumpOutput::kRefused ? o.Refuse(mark, o.Counted()) : o.Keep(keepBy);
    }
    bool Titles(const ColumnSpec* columns, size_t count, int indent)
    {
        Cell titles[6];
        for (size_t i = 0; i < count; ++i)
            titles[i] = columns[i].title;
        return Cells({titles, count}, indent);
    }
    // The rows that `write` writes, as one table of the shared limit, marked when cut.
    template <class Write>
    void Rows(int indent, Write&& write)
    {
        if (!o.BeginTable())
            return;
        write();
        if (o.TableCut()) {
            const size_t mark = o.Mark();
            o.Blanks(indent);
            o.Raw(kTableCut);
            o.KeepMarker(mark);
        }
        o.EndTable();
    }
    // Column titles, then the rows from a producer.
    template <class Produce>
    void Table(const ColumnSpec* columns, size_t count, Produce&& produce, int indent = 2)
    {
        Titles(columns, count, indent);
        Rows(indent, [&] { produce([this, indent](const RowCells& row) { return Cells(row, indent); }); });
    }
    // A view under its caption; one whose guard failed shows the guard's message instead.
    bool Guarded(const FileDump& d, int button, bool present, int dialogId)
    {
        Caption(dialogId);
        if (present)
            return true;
        for (const auto& [id, failure] : d.guards) {
            if (id == button && failure)
                Line(failure, 2);
        }
        return false;
    }
};

// The tables whose rows share the limit, in the order WriteViews writes them.
uint64_t TableCount(const FileDump& d) { return (d.sections ? 1u : 0u) + (d.imports ? 2u : 0u) + (d.exports ? 1u : 0u); }

// Everything but the marker of a cut file.
void WriteViews(const FileDump& d, Text& t)
{
    DumpOutput& o = t.o;
    // The file's first line holds everything after it: when not even it fits the limit (with
    // the room kept for the marker), nothing of the file is written.
    const size_t first = o.Mark();
    o.Text(kPathLabel);
    o.Raw(' ');
    o.EscapedBytes(d.path);
    o.Raw('\n');
    if (!o.Keep(first))
        return;
    if (!d.loaded) {
        t.Line(d.load.str(), 2);
        return;
    }
    t.Edits(d.summary);
    t.Edits(d.metadata);

    if (t.Guarded(d, IDC_MORE_DOS, d.dos.has_value(), IDD_DOS_HEADER))
        t.Edits(*d.dos);
    if (t.Guarded(d, IDC_MORE_FILE, d.fileHeader.has_value(), IDD_FILE_HEADER))
        t.Edits(*d.fileHeader);
    if (t.Guarded(d, IDC_MORE_OPTIONAL, d.optional.has_value(), IDD_OPTION_HEADER)) {
        t.Edits(d.optional->edits);
        t.Line(kDirectoryListLabel, 2);
        for (const CString& line : d.optional->directoryLines)
            t.Line(line.str(), 4);
    }
    if (t.Guarded(d, IDC_MORE_SECTIONS, d.sections, IDD_SECTION_HEADER))
        t.Table(kSectionColumns, 6, ForEachSectionRow);
    if (t.Guarded(d, IDC_MORE_IMPORTS, d.imports, IDD_IMPORT_TABLE)) {
        t.Table(kImportDllColumns, 6, [&o](RowSink sink) {
            ForEachImportDllRow([&](const RowCells& dll) {
                o.ScatteredRow();
                return sink(dll);
            });
        });
        // What a click on each DLL row shows, under the DLL's name: the functions of all DLLs
        // are one table of the limit.
        t.Rows(2, [&] {
            uint64_t k = 0;
            ForEachImportDllRow([&](const RowCells& dll) {
                o.ScatteredRow();
                if (t.DllHeading(dll[0]) && t.Titles(kImportFunctionColumns, 3, 4))
                    ForEachImportFunctionRow(k, [&t](const RowCells& row) { return t.Cells(row, 4); });
                ++k;
                return !o.TableCut();
            });
        });
    }
    if (t.Guarded(d, IDC_MORE_EXPORTS, d.exports.has_value(), IDD_EXPORT_TABLE)) {
        t.Edits(*d.exports);
        t.Table(kExportColumns, 4, [](RowSink sink) { ForEachExportRow(sink); });
    }
}

}  // namespace

bool WriteText(const FileDump& d, DumpOutput& o)
{
    Text t(o);
    if (o.FileLimit() != 0) {
        o.BeginMeasure();
        WriteViews(d, t);
        o.Share(o.EndMeasure(), TableCount(d), kTableMarkerBytes);
    }
    WriteViews(d, t);
    if (!o.Cut())
        return true;
    if (o.FileBytes() == 0)
        return false;  // not even the file's line fitted
    char marker[128];
    std::snprintf(marker, sizeof marker, "[truncated: the output of this file reached its limit of %llu bytes]\n",
                  static_cast<unsigned long long>(o.FileLimit()));
    o.Raw(marker);
    return false;
}
