// korvane-dump's two JSON forms: one object per file, texts as the windows show them, in
// UTF-8; keyed by the PE/COFF field names (--json), or by the windows' control ids with the
// list rows as arrays of cells (--json=ids).
#include <cstdio>
#include <cstring>

#include "cli/FileDump.h"
#include "image/ImageState.h"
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

// What ends a cut file's object, and a whole one.
const std::string_view kMarker = ", \"truncated\": true}\n";
const uint64_t kMarkerSize = kMarker.size();
const std::string_view kWholeEnd = "}\n";

// Every byte of a file's output lies in a unit (see DumpOutput::Keep): an edit, a list line,
// a row, or the opening of a view or list with its key. The output never passes the limit:
// a unit is kept when it fits together with what must follow it to close the output after a
// cut (the brackets open after it, and the marker); such a unit is a point the output can be
// cut at. A unit that fits only with what closes a whole output ("}\n" instead of the
// marker) is kept too, in the buffer, for a file whose output ends within the marker's room;
// should a unit after it not fit, the output goes back to the last point it can be cut at,
// closes the brackets open there and ends with the marker, and nothing more is written.
class Json {
public:
    explicit Json(DumpOutput& out) : o(out) { o.ExactLimit(); }
    DumpOutput& o;

    // The bytes written from `mark` on are complete and open what `closes` closes: false
    // when they do not fit (the output is cut then).
    bool Unit(size_t mark, std::string_view closes = {})
    {
        if (m_ended) {
            o.TakeBack(mark);
            return false;
        }
        const uint64_t open = m_open.size() + closes.size();
        if (o.Fits(open + kMarkerSize)) {
            Open(closes);
            if (!o.Keep(mark))
                return false;
            m_cutAt = o.Mark();
            if (m_openAtCutChanges != m_openChanges) {  // most units (rows) open nothing
                m_openAtCut = m_open;
                m_openAtCutChanges = m_openChanges;
            }
            return true;
        }
        if (o.Fits(open + kWholeEnd.size())) {
            Open(closes);
            return true;
        }
        return Refuse(mark);
    }
    // A unit from `mark` on that does not fit: the output goes back to the last point it can
    // be cut at, closes there and ends with the marker.
    bool Refuse(size_t mark)
    {
        if (m_ended) {
            o.TakeBack(mark);
            return false;
        }
        // Back to the last point the output can be cut at.
        o.TakeBack(m_cutAt);
        o.Raw(std::string(m_openAtCut.rbegin(), m_openAtCut.rend()));
        o.Raw(kMarker);
        m_ended = true;
        return false;
    }
    // An item of a list too long to hold (see DumpOutput::WriteUnit).
    template <class Item>
    [[gnu::noinline]] bool LongItem(const RowCells& row, Item& item, bool& first)
    {
        const size_t mark = o.WriteUnit(o.Mark(), TextBytes(row), item, [this](uint64_t n) { return Plan(n); });
        if (mark == DumpOutput::kRefused)
            return Refuse(o.Mark());
        first = false;
        return Unit(mark);
    }
    // What Unit will do with a unit of `bytes` that opens nothing, begun now: keep it and
    // have a point to cut at after it (written out as it goes), keep it in the buffer (it
    // fits only with what ends a whole output), or refuse it.
    DumpOutput::Plan Plan(uint64_t bytes) const
    {
        if (m_ended)
            return DumpOutput::Plan::kRefuse;
        if (o.Fits(bytes + m_open.size() + kMarkerSize))  // and Keep refuses it only after a failed write
            return o.WouldKeep(bytes) ? DumpOutput::Plan::kStream : DumpOutput::Plan::kBuffer;
        return o.Fits(bytes + m_open.size() + kWholeEnd.size()) ? DumpOutput::Plan::kBuffer
                                                                 : DumpOutput::Plan::kRefuse;
    }
    // Closes what a unit opened.
    void Close(std::string_view s)
    {
        if (m_ended)
            return;
        o.Raw(s);
        m_open.resize(m_open.size() - s.size());
        ++m_openChanges;
    }

    // {"path": ..., "load": ...: the file's first unit. A file that failed to load is that
    // object whole, with `more` after its message; it is written only when it fits.
    template <class More>
    bool Begin(const FileDump& d, More&& more)
    {
        const size_t mark = o.Mark();
        o.Raw('{');
        Key("path");
        Path(d.path);
        o.Raw(", ");
        Key("load");
        if (!d.loaded) {
            o.JsonText(d.load.str());
            more();
            o.Raw("}\n");
            if (!o.Fits(0)) {
                o.TakeBack(mark);
                return false;
            }
            return o.Keep(mark);
        }
        o.JsonString("ok");
        more();
        if (!o.Fits(kMarkerSize)) {
            o.TakeBack(mark);
            return false;
        }
        m_begun = true;
        return Unit(mark);
    }
    // Ends a loaded file's object: true when nothing of it was left out. When not even its
    // first unit fitted, nothing of the file is written.
    bool End()
    {
        if (!m_begun || m_ended)
            return false;
        o.Raw(kWholeEnd);
        return true;
    }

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
    // A key is one of the program's identifiers: nothing in it to escape.
    void Key(const char* key)
    {
        o.JsonPlain(key);
        o.Raw(": ");
    }
    void Key(int id)
    {
        char digits[16];
        std::snprintf(digits, sizeof digits, "\"%d\": ", id);
        o.Raw(digits);
    }

    // Cell i of a row, as a JSON string.
    void WriteCell(const RowCells& row, size_t i)
    {
        if (row.Plain(i))
            o.JsonPlain(row[i]);
        else
            o.JsonText(row[i]);
    }

    // [, ]["key": ]OPEN, a unit, then what `body` writes, then CLOSE; nothing once the output
    // is cut.
    template <class Body>
    void Nested(bool comma, const char* key, const char* open, const char* close, Body&& body)
    {
        const size_t mark = o.Mark();
        if (comma)
            o.Raw(", ");
        if (key)
            Key(key);
        o.Raw(open);
        if (!Unit(mark, close))
            return;
        body();
        Close(close);
    }
    // , "key": {...} for a view, or , "key": null when it is absent.
    template <class Body>
    void View(const char* key, bool present, const char* open, const char* close, Body&& body)
    {
        if (present) {
            Nested(true, key, open, close, body);
            return;
        }
        const size_t mark = o.Mark();
        o.Raw(", ");
        Key(key);
        o.Raw("null");
        Unit(mark);
    }
    // The guards, by `keyOf` of each button: null or the message, each a unit.
    template <class KeyOf>
    void Guards(const FileDump& d, KeyOf&& keyOf)
    {
        Nested(true, "guards", "{", "}", [&] {
            bool first = true;
            for (const auto& [button, failure] : d.guards) {
                const size_t mark = o.Mark();
                if (!first)
                    o.Raw(", ");
                Key(keyOf(button));
                if (failure)
                    o.JsonText(failure);
                else
                    o.Raw("null");
                if (!Unit(mark))
                    return;
                first = false;
            }
        });
    }

    // "id": text, ... or "key": text, ... (by `keyOf` of each edit), each a unit, in an object
    // already open; `first`: whether nothing precedes them in it, and after them.
    template <class KeyOf>
    void Edits(const EditTexts& edits, bool& first, KeyOf&& keyOf)
    {
        for (const EditText& e : edits) {
            const size_t mark = o.Mark();
            if (!first)
                o.Raw(", ");
            Key(keyOf(e));
            o.JsonText(e.text.str());
            if (!Unit(mark))
                return;
            first = false;
        }
    }
    // The units of a list, in a list already open: `write` writes one item.
    template <class Produce, class Write>
    void Items(Produce&& produce, Write&& write)
    {
        bool first = true;
        produce([&](const RowCells& row) {
            const auto item = [&] {
                if (!first)
                    o.Raw(", ");
                write(row);
            };
            if (TextBytes(row) > DumpOutput::kLargeUnit)
                return LongItem(row, item, first);
            const size_t mark = o.Mark();
            item();
            first = false;
            return Unit(mark);
        });
    }

private:
    void Open(std::string_view closes)
    {
        if (closes.empty())
            return;
        m_open.append(closes.rbegin(), closes.rend());
        ++m_openChanges;
    }

    std::string m_open;       // what closes the brackets open, innermost last, reversed
    size_t m_cutAt = 0;       // the last point the output can be cut at, in the buffer
    std::string m_openAtCut;  // m_open there
    uint64_t m_openChanges = 0, m_openAtCutChanges = 0;  // m_open's changes, and m_openAtCut's
    bool m_begun = false;     // the first unit was written
    bool m_ended = false;     // cut, closed and marked: nothing more is written
};

int IdOf(const EditText& e) { return e.id; }

// The form by ids: a row is the array of its cells, as the window shows them.
class IdJson : public Json {
public:
    using Json::Json;

    void Edits(const EditTexts& edits)
    {
        bool first = true;
        Json::Edits(edits, first, IdOf);
    }
    void Lines(const std::vector<CString>& lines)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            const size_t mark = o.Mark();
            if (i)
                o.Raw(", ");
            o.JsonText(lines[i].str());
            if (!Unit(mark))
                return;
        }
    }
    template <class Produce>
    void Rows(Produce&& produce)
    {
        Items(produce, [this](const RowCells& row) {
            o.Raw('[');
            for (size_t i = 0; i < row.count; ++i) {
                if (i)
                    o.Raw(", ");
                WriteCell(row, i);
            }
            o.Raw(']');
        });
    }
};

}  // namespace

bool WriteJsonIds(const FileDump& d, DumpOutput& o)
{
    IdJson j(o);
    if (!d.loaded)
        return j.Begin(d, [] {});
    if (!j.Begin(d, [] {}))
        return false;
    const auto edits = [&j](const EditTexts& texts) { return [&j, &texts] { j.Edits(texts); }; };
    j.View("summary", true, "{", "}", edits(d.summary));
    j.Guards(d, [](int button) { return button; });
    j.View("dos", d.dos.has_value(), "{", "}", [&] { j.Edits(*d.dos); });
    j.View("file_header", d.fileHeader.has_value(), "{", "}", [&] { j.Edits(*d.fileHeader); });
    j.View("optional", d.optional.has_value(), "{", "}", [&] {
        j.Nested(false, "edits", "{", "}", [&] { j.Edits(d.optional->edits); });
        j.Nested(true, "directories", "[", "]", [&] { j.Lines(d.optional->directoryLines); });
    });
    j.View("sections", d.sections, "[", "]", [&] { j.Rows(ForEachSectionRow); });
    j.View("imports", d.imports, "{", "}", [&] {
        j.Nested(false, "dlls", "[", "]", [&] { j.Rows([&o](RowSink sink) {
            ForEachImportDllRow([&](const RowCells& dll) {
                o.ScatteredRow();
                return sink(dll);
            });
        }); });
        // What a click on each DLL row shows, row by row.
        j.Nested(true, "functions", "[", "]", [&] {
            uint64_t k = 0;
            ForEachImportDllRow([&](const RowCells&) {
                o.ScatteredRow();
                j.Nested(k != 0, nullptr, "[", "]",
                         [&] { j.Rows([k](RowSink sink) { ForEachImportFunctionRow(k, sink); }); });
                ++k;
                return !o.Cut();
            });
        });
    });
    j.View("exports", d.exports.has_value(), "{", "}", [&] {
        j.Nested(false, "edits", "{", "}", [&] { j.Edits(*d.exports); });
        j.Nested(true, "rows", "[", "]", [&] { j.Rows([](RowSink sink) { ForEachExportRow(sink); }); });
    });
    j.View("metadata", true, "{", "}", edits(d.metadata));
    return j.End();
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

const char* KeyOf(const EditText& e) { return e.key; }

// The form keyed by field names: each edit by the key of its EditText, each cell by the key
// of its column.
class NamedJson : public Json {
public:
    using Json::Json;

    void Edits(const EditTexts& edits, bool& first) { Json::Edits(edits, first, KeyOf); }
    void Object(const EditTexts& edits)
    {
        bool first = true;
        Edits(edits, first);
    }
    // What comes before each cell of a row: its column's key, after a comma but for the first.
    struct ColumnKeys {
        template <size_t N>
        explicit ColumnKeys(const ColumnSpec (&columns)[N])
        {
            static_assert(N <= 6, "a list has at most six columns");
            for (size_t i = 0; i < N; ++i)
                keys[i] = std::string(i ? ", \"" : "\"") + columns[i].key + "\": ";
        }
        std::string keys[6];
    };
    // "key": cell, ... by the columns' keys.
    void Cells(const ColumnKeys& columns, const RowCells& row)
    {
        for (size_t i = 0; i < row.count; ++i) {
            const Cell text = row.Plain(i) ? WithoutBlanks(row[i]) : UnpaddedCell(row[i]);
            if (row.Plain(i) || o.PlainJson(text)) {
                o.JsonPlainAfter(columns.keys[i], text);
            } else {
                o.Raw(columns.keys[i]);
                o.JsonText(text);
            }
        }
    }
    // {row}, ... from a producer of rows, in a list already open.
    template <class Produce>
    void Rows(const ColumnKeys& columns, Produce&& produce)
    {
        Items(produce, [this, &columns](const RowCells& row) {
            o.Raw('{');
            Cells(columns, row);
            o.Raw('}');
        });
    }
    void DataDirectory(const std::vector<DataDirectoryTexts>& directories)
    {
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
            if (!Unit(mark))
                return;
        }
    }
    // {DLL, "functions": [{function}, ...]}, ...: a DLL's own cells with the opening of its
    // functions are a unit, then each of its functions, produced while it is written.
    void Imports()
    {
        const ColumnKeys dllKeys(kImportDllColumns), functionKeys(kImportFunctionColumns);
        uint64_t k = 0;
        ForEachImportDllRow([&](const RowCells& dll) {
            o.ScatteredRow();
            const size_t mark = o.Mark();
            if (k)
                o.Raw(", ");
            o.Raw('{');
            Cells(dllKeys, dll);
            o.Raw(", ");
            Key("functions");
            o.Raw('[');
            if (!Unit(mark, "]}"))
                return false;
            Rows(functionKeys, [k](RowSink sink) { ForEachImportFunctionRow(k, sink); });
            Close("]}");
            ++k;
            return !o.Cut();
        });
    }
};

}  // namespace

bool WriteJson(const FileDump& d, DumpOutput& o)
{
    NamedJson j(o);
    const auto more = [&] {
        if (!d.loaded) {
            o.Raw(", ");
            j.Key("reason");
            o.JsonString(d.reason);
        } else if (d.pe32Plus) {
            o.Raw(", \"pe32plus_read_as_pe32\": true");
        }
    };
    if (!d.loaded)
        return j.Begin(d, more);
    if (!j.Begin(d, more))
        return false;
    const auto object = [&j](const EditTexts& texts) { return [&j, &texts] { j.Object(texts); }; };
    j.View("summary", true, "{", "}", object(d.summary));
    j.Guards(d, ViewKey);
    j.View("dos", d.dos.has_value(), "{", "}", [&] { j.Object(*d.dos); });
    j.View("file_header", d.fileHeader.has_value(), "{", "}", [&] { j.Object(*d.fileHeader); });
    j.View("optional", d.optional.has_value(), "{", "}", [&] {
        bool first = true;
        j.Edits(d.optional->edits, first);
        j.Nested(!first, "DataDirectory", "[", "]", [&] { j.DataDirectory(d.optional->directories); });
    });
    j.View("sections", d.sections, "[", "]", [&] { j.Rows(NamedJson::ColumnKeys(kSectionColumns), ForEachSectionRow); });
    j.View("imports", d.imports, "[", "]", [&] { j.Imports(); });
    j.View("exports", d.exports.has_value(), "{", "}", [&] {
        bool first = true;
        j.Edits(*d.exports, first);
        j.Nested(!first, "functions", "[", "]",
                 [&] { j.Rows(NamedJson::ColumnKeys(kExportColumns), [](RowSink sink) { ForEachExportRow(sink); }); });
    });
    j.View("metadata", true, "{", "}", object(d.metadata));
    return j.End();
}

Cell UnpaddedCell(Cell cell)
{
    if (cell.empty() || LoadedView().Contains(cell.data()))
        return cell;
    return WithoutBlanks(cell);
}
