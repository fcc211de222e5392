// korvane-dump's two JSON forms: one object per file, texts as the windows show them, in
// UTF-8; keyed by the PE/COFF field names (--json), or by the windows' control ids with the
// list rows as arrays of cells (--json=ids).
#include <cstdio>

#include "cli/FileDump.h"
#include "image/FileView.h"
#include "platform/win32/codepage.h"
#include "res/resource.h"

namespace {

// The length of the well-formed UTF-8 sequence at the start of `s` (no overlong form, no
// surrogate, nothing above U+10FFFF), or 0 when there is none.
size_t Utf8SequenceLength(std::string_view s)
{
    auto byte = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    auto continuation = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return i < s.size() && byte(i) >= low && byte(i) <= high;
    };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        const unsigned char low = lead == 0xE0 ? 0xA0 : 0x80, high = lead == 0xED ? 0x9F : 0xBF;
        return continuation(1, low, high) && continuation(2) ? 3 : 0;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        const unsigned char low = lead == 0xF0 ? 0x90 : 0x80, high = lead == 0xF4 ? 0x8F : 0xBF;
        return continuation(1, low, high) && continuation(2) && continuation(3) ? 4 : 0;
    }
    return 0;
}

// Each edit, list line and row is a unit of the output (see DumpOutput::Keep): once one does
// not fit, the units after it are not written, and the brackets still close.
class Json {
public:
    explicit Json(DumpOutput& out) : o(out) {}
    DumpOutput& o;

    // A path: bytes, normally UTF-8. A byte that is not part of a valid UTF-8 sequence is
    // written as the escape \udcXX (XX the byte): the lone surrogate that file-name decoders
    // such as Python's "surrogateescape" turn back into the same byte, so no path is lost.
    void Path(std::string_view bytes)
    {
        o.Raw('"');
        while (!bytes.empty()) {
            size_t valid = 0;
            while (valid < bytes.size()) {
                const size_t length = Utf8SequenceLength(bytes.substr(valid));
                if (!length)
                    break;
                valid += length;
            }
            o.JsonEscaped(bytes.substr(0, valid));
            bytes.remove_prefix(valid);
            if (!bytes.empty()) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\udc%02x", static_cast<unsigned char>(bytes[0]));
                o.Raw(esc);
                bytes.remove_prefix(1);
            }
        }
        o.Raw('"');
    }
    void Key(const char* key)
    {
        o.JsonString(key);
        o.Raw(": ");
    }
    void Key(int id)
    {
        char digits[16];
        std::snprintf(digits, sizeof digits, "\"%d\": ", id);
        o.Raw(digits);
    }

    // {"id": text, ...}
    void Edits(const EditTexts& edits)
    {
        o.Raw('{');
        bool first = true;
        for (const EditText& e : edits) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            Key(e.id);
            o.JsonText(e.text.str());
            if (!o.Keep(mark))
                break;
            first = false;
        }
        o.Raw('}');
    }
    void Lines(const std::vector<CString>& lines)
    {
        o.Raw('[');
        bool first = true;
        for (const CString& line : lines) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            o.JsonText(line.str());
            if (!o.Keep(mark))
                break;
            first = false;
        }
        o.Raw(']');
    }
    void Cells(const RowCells& row)
    {
        o.Raw('[');
        for (size_t i = 0; i < row.count; ++i) {
            if (i)
                o.Raw(", ");
            o.JsonText(row[i]);
        }
        o.Raw(']');
    }
    // [[cells], ...] from a producer of rows, each row a unit.
    template <class Produce>
    void RowList(Produce&& produce)
    {
        o.Raw('[');
        bool first = true;
        produce([this, &first](const RowCells& row) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            Cells(row);
            first = false;
            return o.Keep(mark);
        });
        o.Raw(']');
    }
    // , "key": value, or null when the view is absent; nothing at all once the output is cut.
    template <class Write>
    void View(const char* key, bool present, Write&& write)
    {
        if (o.Cut())
            return;
        o.Raw(", ");
        Key(key);
        if (present)
            write();
        else
            o.Raw("null");
    }
};

}  // namespace

bool WriteJsonIds(const FileDump& d, DumpOutput& o)
{
    Json j(o);
    o.Raw('{');
    j.Key("path");
    j.Path(d.path);
    o.Raw(", ");
    j.Key("load");
    if (!d.loaded) {
        o.JsonText(d.load.str());
        o.Raw("}\n");
        return true;
    }
    o.JsonString("ok");

    j.View("summary", true, [&] { j.Edits(d.summary); });
    j.View("guards", true, [&] {
        o.Raw('{');
        bool first = true;
        for (const auto& [button, failure] : d.guards) {
            if (!first)
                o.Raw(", ");
            first = false;
            j.Key(button);
            if (failure)
                o.JsonText(failure);
            else
                o.Raw("null");
        }
        o.Raw('}');
    });
    j.View("dos", d.dos.has_value(), [&] { j.Edits(*d.dos); });
    j.View("file_header", d.fileHeader.has_value(), [&] { j.Edits(*d.fileHeader); });
    j.View("optional", d.optional.has_value(), [&] {
        o.Raw('{');
        j.Key("edits");
        j.Edits(d.optional->edits);
        if (o.Cut()) {
            o.Raw('}');
            return;
        }
        o.Raw(", ");
        j.Key("directories");
        j.Lines(d.optional->directoryLines);
        o.Raw('}');
    });
    j.View("sections", d.sections, [&] { j.RowList(ForEachSectionRow); });
    j.View("imports", d.imports, [&] {
        o.Raw('{');
        j.Key("dlls");
        j.RowList([](RowSink sink) { ForEachImportDllRow(sink); });
        if (o.Cut()) {
            o.Raw('}');
            return;
        }
        o.Raw(", ");
        j.Key("functions");
        o.Raw('[');
        // What a click on each DLL row shows, row by row.
        uint64_t k = 0;
        ForEachImportDllRow([&](const RowCells&) {
            if (k)
                o.Raw(", ");
            j.RowList([k](RowSink sink) { ForEachImportFunctionRow(k, sink); });
            ++k;
            return !o.Cut();
        });
        o.Raw("]}");
    });
    j.View("exports", d.exports.has_value(), [&] {
        o.Raw('{');
        j.Key("edits");
        j.Edits(*d.exports);
        if (o.Cut()) {
            o.Raw('}');
            return;
        }
        o.Raw(", ");
        j.Key("rows");
        j.RowList([](RowSink sink) { ForEachExportRow(sink); });
        o.Raw('}');
    });
    j.View("metadata", true, [&] { j.Edits(d.metadata); });
    const bool whole = !o.Cut();
    if (!whole)
        o.Raw(", \"truncated\": true");
    o.Raw("}\n");
    return whole;
}

namespace {

// The view a "MORE" button opens, by the key of that view in the object.
const char* ViewKey(int button)
{
    switch (button) {
    case IDC_MORE_DOS:
        return "dos";
    case IDC_MORE_FILE:
        return "file_header";
    case IDC_MORE_SECTIONS:
        return "sections";
    case IDC_MORE_OPTIONAL:
        return "optional";
    case IDC_MORE_IMPORTS:
        return "imports";
    default:
        return "exports";
    }
}

// The form keyed by field names: each edit by the key of its EditText, each cell by the key
// of its column.
class NamedJson : public Json {
public:
    using Json::Json;

    // "key": text, ... each a unit, inside an object already open; `first`: whether nothing
    // precedes them in it, and after them. False once the output is cut.
    bool Members(const EditTexts& edits, bool& first)
    {
        for (const EditText& e : edits) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            Key(e.key);
            o.JsonText(e.text.str());
            if (!o.Keep(mark))
                return false;
            first = false;
        }
        return true;
    }
    void Object(const EditTexts& edits)
    {
        o.Raw('{');
        bool first = true;
        Members(edits, first);
        o.Raw('}');
    }
    // "key": cell, ... by the columns' keys.
    void Cells(const ColumnSpec* columns, const RowCells& row)
    {
        for (size_t i = 0; i < row.count; ++i) {
            if (i)
                o.Raw(", ");
            Key(columns[i].key);
            o.JsonText(UnpaddedCell(row[i]));
        }
    }
    // [{row}, ...] from a producer of rows, each row a unit.
    template <class Produce>
    void Rows(const ColumnSpec* columns, Produce&& produce)
    {
        o.Raw('[');
        bool first = true;
        produce([&](const RowCells& row) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            o.Raw('{');
            Cells(columns, row);
            o.Raw('}');
            first = false;
            return o.Keep(mark);
        });
        o.Raw(']');
    }
    void DataDirectory(const std::vector<DataDirectoryTexts>& directories)
    {
        o.Raw('[');
        for (size_t i = 0; i < directories.size(); ++i) {
            const size_t mark = o.Mark();
            if (i)
                o.Raw(", ");
            char index[48];
            std::snprintf(index, sizeof index, "{\"index\": %zu, ", i);
            o.Raw(index);
            Key("name");
            o.JsonString(directories[i].name);
            o.Raw(", ");
            Key("VirtualAddress");
            o.JsonText(directories[i].virtualAddress.str());
            o.Raw(", ");
            Key("Size");
            o.JsonText(directories[i].size.str());
            o.Raw('}');
            if (!o.Keep(mark))
                break;
        }
        o.Raw(']');
    }
    // [{DLL, "functions": [{function}, ...]}, ...]: a DLL's own cells are a unit, then each
    // of its functions, produced while it is written.
    void Imports()
    {
        o.Raw('[');
        uint64_t k = 0;
        ForEachImportDllRow([&](const RowCells& dll) {
            const size_t mark = o.Mark();
            if (k)
                o.Raw(", ");
            o.Raw('{');
            Cells(kImportDllColumns, dll);
            o.Raw(", ");
            Key("functions");
            if (!o.Keep(mark))
                return false;
            Rows(kImportFunctionColumns, [k](RowSink sink) { ForEachImportFunctionRow(k, sink); });
            o.Raw('}');
            ++k;
            return !o.Cut();
        });
        o.Raw(']');
    }
};

}  // namespace

bool WriteJson(const FileDump& d, DumpOutput& o)
{
    NamedJson j(o);
    o.Raw('{');
    j.Key("path");
    j.Path(d.path);
    o.Raw(", ");
    j.Key("load");
    if (!d.loaded) {
        o.JsonText(d.load.str());
        o.Raw(", ");
        j.Key("reason");
        o.JsonString(d.reason);
        o.Raw("}\n");
        return true;
    }
    o.JsonString("ok");
    if (d.pe32Plus)
        o.Raw(", \"pe32plus_read_as_pe32\": true");

    j.View("summary", true, [&] { j.Object(d.summary); });
    j.View("guards", true, [&] {
        o.Raw('{');
        bool first = true;
        for (const auto& [button, failure] : d.guards) {
            if (!first)
                o.Raw(", ");
            first = false;
            j.Key(ViewKey(button));
            if (failure)
                o.JsonText(failure);
            else
                o.Raw("null");
        }
        o.Raw('}');
    });
    j.View("dos", d.dos.has_value(), [&] { j.Object(*d.dos); });
    j.View("file_header", d.fileHeader.has_value(), [&] { j.Object(*d.fileHeader); });
    j.View("optional", d.optional.has_value(), [&] {
        o.Raw('{');
        bool first = true;
        if (j.Members(d.optional->edits, first)) {
            if (!first)
                o.Raw(", ");
            j.Key("DataDirectory");
            j.DataDirectory(d.optional->directories);
        }
        o.Raw('}');
    });
    j.View("sections", d.sections, [&] { j.Rows(kSectionColumns, ForEachSectionRow); });
    j.View("imports", d.imports, [&] { j.Imports(); });
    j.View("exports", d.exports.has_value(), [&] {
        o.Raw('{');
        bool first = true;
        if (j.Members(*d.exports, first)) {
            if (!first)
                o.Raw(", ");
            j.Key("functions");
            j.Rows(kExportColumns, [](RowSink sink) { ForEachExportRow(sink); });
        }
        o.Raw('}');
    });
    j.View("metadata", true, [&] { j.Object(d.metadata); });
    const bool whole = !o.Cut();
    if (!whole)
        o.Raw(", \"truncated\": true");
    o.Raw("}\n");
    return whole;
}

Cell UnpaddedCell(Cell cell)
{
    if (cell.empty() || LoadedView().Contains(cell.data()))
        return cell;
    const size_t begin = cell.find_first_not_of(' ');
    if (begin == Cell::npos)
        return Cell();
    return cell.substr(begin, cell.find_last_not_of(' ') - begin + 1);
}
