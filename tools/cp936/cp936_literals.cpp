// Writes a C++ source with its narrow literals in code page 936, for a compiler that cannot
// be told the character set of its narrow literals (clang):
//   cp936_literals INPUT OUTPUT
//
// Every character outside ASCII in a narrow string or character literal becomes the octal
// escapes of its bytes in code page 936, as GCC's -fexec-charset=CP936 writes them (the C
// library's iconv "CP936"); literals with an encoding prefix (u8, u, U, L), comments and the
// rest of the code are copied as they are. The output starts with a #line naming INPUT, so
// diagnostics and __FILE__ point at the source.
#include <iconv.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string g_path;
int g_line = 1;

[[noreturn]] void Fail(const char* what)
{
    std::fprintf(stderr, "%s:%d: %s\n", g_path.c_str(), g_line, what);
    std::exit(1);
}

bool IsIdent(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The identifier that ends at out's end: a literal's encoding prefix, or what a quote follows.
std::string IdentBefore(const std::string& out)
{
    size_t i = out.size();
    while (i > 0 && IsIdent(out[i - 1]))
        --i;
    return out.substr(i);
}

void AppendCp936(iconv_t cd, const std::string& utf8, std::string& out)
{
    char buf[16];
    char* src = const_cast<char*>(utf8.data());
    char* dst = buf;
    size_t srcLeft = utf8.size(), dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &src, &srcLeft, &dst, &dstLeft) == size_t(-1) || srcLeft != 0)
        Fail("a character the code page does not have");
    for (char* p = buf; p < dst; ++p) {
        char esc[8];
        std::snprintf(esc, sizeof esc, "\\%03o", static_cast<unsigned char>(*p));
        out += esc;
    }
}

// Copies the literal that starts at in[i] (its opening quote) up to its closing quote, turning
// the characters outside ASCII into code page 936 when it is narrow; returns past it.
size_t CopyLiteral(iconv_t cd, const std::string& in, size_t i, bool narrow, std::string& out)
{
    const char quote = in[i];
    out += in[i++];
    while (i < in.size() && in[i] != quote) {
        const unsigned char c = static_cast<unsigned char>(in[i]);
        if (c == '\n')
            Fail("a literal not closed on its line");
        if (c == '\\' && i + 1 < in.size()) {
            out += in.substr(i, 2);
            i += 2;
        } else if (c >= 0x80 && narrow) {
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
            AppendCp936(cd, in.substr(i, length), out);
            i += length;
        } else {
            out += in[i++];
        }
    }
    if (i == in.size())
        Fail("a literal not closed");
    out += in[i++];
    return i;
}

bool IsEncodingPrefix(const std::string& ident)
{
    return ident == "u8" || ident == "u" || ident == "U" || ident == "L";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: cp936_literals INPUT OUTPUT\n");
        return 2;
    }
    g_path = argv[1];
    std::ifstream file(argv[1], std::ios::binary);
    if (!file)
        Fail("cannot be read");
    const std::string in((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    iconv_t cd = iconv_open("CP936", "UTF-8");
    if (cd == iconv_t(-1))
        Fail("no conversion from UTF-8 to CP936 in the C library");

    std::string out = "#line 1 \"" + g_path + "\"\n";
    size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '\n') {
            ++g_line;
            out += in[i++];
        } else if (in.compare(i, 2, "//") == 0) {
            const size_t end = in.find('\n', i);
            const size_t stop = end == std::string::npos ? in.size() : end;
            out += in.substr(i, stop - i);
            i = stop;
        } else if (in.compare(i, 2, "/*") == 0) {
            const size_t end = in.find("*/", i + 2);
            if (end == std::string::npos)
                Fail("a comment not closed");
            for (size_t k = i; k < end; ++k)
                g_line += in[k] == '\n';
            out += in.substr(i, end + 2 - i);
            i = end + 2;
        } else if (c == '"' || c == '\'') {
            const std::string ident = IdentBefore(out);
            if (c == '\'' && !ident.empty() && !IsEncodingPrefix(ident)) {
                out += in[i++];  // a digit separator: 1'000
            } else if (c == '"' && !ident.empty() && ident.back() == 'R') {
                Fail("a raw literal (not handled: write it as an ordinary literal)");
            } else {
                i = CopyLiteral(cd, in, i, !IsEncodingPrefix(ident), out);
            }
        } else {
            out += in[i++];
        }
    }
    iconv_close(cd);

    std::ofstream result(argv[2], std::ios::binary);
    result << out;
    if (!result.flush())
        Fail("the output cannot be written");
    return 0;
}
