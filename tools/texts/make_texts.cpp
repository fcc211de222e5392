// Writes a table of texts as a C++ header of code-page-936 strings:
//   make_texts TABLE HEADER NAMESPACE
//
// TABLE is UTF-8, one text a line: its name, then the text in double quotes (\" \\ \n and \t
// are the only escapes); blank lines and lines starting with '#' are passed over. Each text
// becomes `inline constexpr char NAME[]` in NAMESPACE, its bytes written with the program's
// own conversion to code page 936 (the one its windows and its dump read them with), so every
// compiler builds the same bytes whatever its execution character set. A malformed line, a
// name given twice, or a character that 936 cannot write fails the build with its line.
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "platform/win32/codepage.h"

namespace {

bool IsNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

// The text of a quoted literal starting at `s[i]` (the opening quote), unescaped; false when
// the line is not NAME "TEXT".
bool TakeQuoted(const std::string& s, size_t i, std::string& text)
{
    if (i >= s.size() || s[i] != '"')
        return false;
    for (++i; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"')
            return s.find_first_not_of(" \t", i + 1) == std::string::npos;
        if (c == '\\') {
            if (++i == s.size())
                return false;
            switch (s[i]) {
            case '"': c = '"'; break;
            case '\\': c = '\\'; break;
            case 'n': c = '\n'; break;
            case 't': c = '\t'; break;
            default: return false;
            }
        }
        text += c;
    }
    return false;
}

// A C++ literal of `bytes`: printable ASCII as it is, everything else as a three-digit octal
// escape (which, unlike a hex escape, never takes a following digit in).
std::string Literal(const std::string& bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\' || b == '?' || b < 0x20 || b >= 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", b);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

int Fail(const char* table, int line, const char* why)
{
    std::fprintf(stderr, "%s:%d: %s\n", table, line, why);
    return 1;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_texts TABLE HEADER NAMESPACE\n");
        return 2;
    }
    const char* table = argv[1];
    std::ifstream in(table);
    if (!in)
        return Fail(table, 0, "cannot read the table");
    std::ostringstream out;
    out << "// Written by the build from " << table << ": edit the table, not this file.\n"
        << "#pragma once\n\nnamespace " << argv[3] << " {\n\n";
    std::set<std::string> names;
    std::string s;
    for (int line = 1; std::getline(in, s); ++line) {
        if (!s.empty() && s.back() == '\r')
            s.pop_back();
        if (s.find_first_not_of(" \t") == std::string::npos || s[0] == '#')
            continue;
        size_t end = 0;
        while (end < s.size() && IsNameChar(s[end]))
            ++end;
        const size_t quote = s.find_first_not_of(" \t", end);
        std::string text;
        if (!IsNameStart(s[0]) || quote == end || !TakeQuoted(s, quote, text))
            return Fail(table, line, "not a line of the shape NAME \"TEXT\"");
        const std::string name = s.substr(0, end);
        if (!names.insert(name).second)
            return Fail(table, line, "a name given twice");
        const std::string bytes = kv::Utf8ToAnsi(text);
        if (kv::AnsiToUtf8(bytes) != text)
            return Fail(table, line, "a character that code page 936 cannot write, or text that is not UTF-8");
        out << "// " << s.substr(quote, s.find_last_not_of(" \t") + 1 - quote) << "\n"
            << "inline constexpr char " << name << "[] = " << Literal(bytes) << ";\n";
    }
    out << "\n}  // namespace " << argv[3] << "\n";
    const std::string header = out.str();
    FILE* f = std::fopen(argv[2], "wb");
    if (!f || std::fwrite(header.data(), 1, header.size(), f) != header.size() || std::fclose(f) != 0)
        return Fail(argv[2], 0, "cannot write the header");
    return 0;
}
