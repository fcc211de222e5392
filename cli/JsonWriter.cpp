// korvane-dump --json: one object per file, texts exactly as the windows show them, in UTF-8.
#include <cstdio>

#include "cli/FileDump.h"
#include "platform/win32/codepage.h"

namespace {

class Json {
public:
    std::string out;

    // A string that is already valid UTF-8.
    void Utf8(std::string_view s)
    {
        out += '"';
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
        out += '"';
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
    // Arguments are normally UTF-8; the round trip through the code page makes any stray
    // byte valid UTF-8 too, so the line is always valid JSON.
    j.Utf8(kv::AnsiToUtf8(kv::Utf8ToAnsi(d.path)));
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
