// korvane-dump --json: one object per file, texts exactly as the windows show them, in UTF-8.
#include <cstdio>

#include "cli/FileDump.h"
#include "platform/win32/codepage.h"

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

class Json {
public:
    std::string out;

    // A string that is already valid UTF-8.
    void Utf8(std::string_view s)
    {
        out += '"';
        Escaped(s);
        out += '"';
    }
    // A path: bytes, normally UTF-8. A byte that is not part of a valid UTF-8 sequence is
    // written as the escape \udcXX (XX the byte): the lone surrogate that file-name decoders
    // such as Python's "surrogateescape" turn back into the same byte, so no path is lost.
    void Path(std::string_view bytes)
    {
        out += '"';
        while (!bytes.empty()) {
            size_t valid = 0;
            while (valid < bytes.size()) {
                const size_t length = Utf8SequenceLength(bytes.substr(valid));
                if (!length)
                    break;
                valid += length;
            }
            Escaped(bytes.substr(0, valid));
            bytes.remove_prefix(valid);
            if (!bytes.empty()) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\udc%02x", static_cast<unsigned char>(bytes[0]));
                out += esc;
                bytes.remove_prefix(1);
            }
        }
        out += '"';
    }
    // Appends valid UTF-8 with JSON's escapes, without quotes.
    void Escaped(std::string_view s)
    {
        for (const char c : s) {
            const unsigned char u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                out += '\\';
                out += c;
            } else if (u < 0x20) {
                char esc[8];
                std::snprintf(esc, sizeof esc, "\\u%04x", u);
                out += esc;
            } else {
                out += c;
            }
        }
    }
    // A text of the program (code page bytes).
    void Text(const CString& s) { Utf8(kv::AnsiToUtf8(s.str())); }
    void Key(const char* key)
    {
        Utf8(key);
        out += ": ";
    }
    void Key(int id) { Key(std::to_string(id).c_str()); }
    void Comma(bool& first)
    {
        if (!first)
            out += ", ";
        first = false;
    }

    void Edits(const EditTexts& edits)
    {
        out += '{';
        bool first = true;
        for (const EditText& e : edits) {
            Comma(first);
            Key(e.id);
            Text(e.text);
        }
        out += '}';
    }
    void Texts(const std::vector<CString>& texts)
    {
        out += '[';
        bool first = true;
        for (const CString& t : texts) {
            Comma(first);
            Text(t);
        }
        out += ']';
    }
    void RowList(const Rows& rows)
    {
        out += '[';
        bool first = true;
        for (const Row& r : rows) {
            Comma(first);
            Texts(r);
        }
        out += ']';
    }
};

}  // namespace

std::string ToJson(const FileDump& d)
{
    Json j;
    j.out += '{';
    j.Key("path");
    j.Path(d.path);
    j.out += ", ";
    j.Key("load");
    if (!d.loaded) {
        j.Text(d.load);
        j.out += '}';
        return j.out;
    }
    j.Utf8("ok");

    j.out += ", ";
    j.Key("summary");
    j.Edits(d.summary);

    j.out += ", ";
    j.Key("guards");
    j.out += '{';
    bool first = true;
    for (const auto& [button, failure] : d.guards) {
        j.Comma(first);
        j.Key(button);
        if (failure)
            j.Text(failure);
        else
            j.out += "null";
    }
    j.out += '}';

    auto view = [&j](const char* key, bool present, auto&& write) {
        j.out += ", ";
        j.Key(key);
        if (present)
            write();
        else
            j.out += "null";
    };
    view("dos", d.dos.has_value(), [&] { j.Edits(*d.dos); });
    view("file_header", d.fileHeader.has_value(), [&] { j.Edits(*d.fileHeader); });
    view("optional", d.optional.has_value(), [&] {
        j.out += '{';
        j.Key("edits");
        j.Edits(d.optional->edits);
        j.out += ", ";
        j.Key("directories");
        j.Texts(d.optional->directoryLines);
        j.out += '}';
    });
    view("sections", d.sections.has_value(), [&] { j.RowList(*d.sections); });
    view("imports", d.imports.has_value(), [&] {
        j.out += '{';
        j.Key("dlls");
        j.RowList(d.imports->dlls);
        j.out += ", ";
        j.Key("functions");
        j.out += '[';
        bool firstDll = true;
        for (const Rows& rows : d.imports->functions) {
            j.Comma(firstDll);
            j.RowList(rows);
        }
        j.out += "]}";
    });
    view("exports", d.exports.has_value(), [&] {
        j.out += '{';
        j.Key("edits");
        j.Edits(d.exports->edits);
        j.out += ", ";
        j.Key("rows");
        j.RowList(d.exports->rows);
        j.out += '}';
    });
    if (d.metadata) {
        j.out += ", ";
        j.Key("metadata");
        j.Edits({{1011, d.metadata->creationDate}, {1008, d.metadata->fileVersion}});
    }
    j.out += '}';
    return j.out;
}
