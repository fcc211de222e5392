// CString::Format against the C library's printf, conversion by conversion, and the
// platform's own "%p".
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "platform/mfc/cstring.h"

namespace {

// Gives the text the C library makes of the same format. vsnprintf cuts at the 512 bytes of the
// buffer, so a longer result would be compared short against CString's whole one; the widest
// format below makes 377 characters.
std::string Printf(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    char buffer[512];
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Taking the arguments by value turns literals such as "abc" into pointers, so both formatters
// receive the same types. Each argument must fit its conversion, as Printf reads it unchecked from
// the argument list.
template <class... A>
void ExpectLikePrintf(const char* fmt, A... args)
{
    CString s;
    s.Format(fmt, args...);
    EXPECT_EQ(s.str(), Printf(fmt, args...)) << "format \"" << fmt << "\"";
}

}  // namespace

TEST(CStringFormat, IntegersFollowPrintfWithEveryFlagWidthAndPrecision)
{
    const int ints[] = {0, 1, -1, 7, 42, -42, 255, 65535, 2147483647, -2147483647 - 1};
    // The combinations cover printf's odd rules: "%.0d" of 0 prints nothing while "%#.0o" still
    // prints "0", a precision cancels the 0 flag ("%08.3d" of 7 is "     007"), and "%hhd" of 255
    // wraps to -1.
    const char* intFormats[] = {"%d", "%i", "%5d", "%-5d|", "%05d", "%+d", "% d", "%.3d", "%8.3d", "%-8.3d|",
                                "%08.3d", "%.0d", "%+05d", "% 05d", "%x", "%X", "%#x", "%#X", "%#o", "%o",
                                "%08x", "%-#10x|", "%u", "%3u", "%.0x", "%#.0o", "%hd", "%hhd", "%hx", "%hhu",
                                "[%*d]", "[%-*d]", "[%.*d]"};
    for (const char* f : intFormats) {
        for (const int v : ints) {
            const std::string fs = f;
            // A star takes an int of its own before the value. A negative width means
            // left-justified, so "[%*d]" with -6 and 42 gives "[42    ]"; a negative precision
            // counts as none.
            if (fs.find('*') != std::string::npos) {
                ExpectLikePrintf(f, 6, v);
                ExpectLikePrintf(f, -6, v);
            } else {
                ExpectLikePrintf(f, v);
            }
        }
    }
    for (const int v : ints)
        ExpectLikePrintf("序号:%dd   %xh", v, v);
    // 1LL << 40 has only zeros in its low 32 bits, so a formatter that dropped the length modifier
    // would print 0 for it.
    for (const long long v : {0LL, -1LL, 1LL << 40, -(1LL << 62), 9223372036854775807LL}) {
        ExpectLikePrintf("%lld|%llx|%20lld|%-20llu|", v, v, v, v);
        ExpectLikePrintf("%ld %lX", static_cast<long>(v), static_cast<unsigned long>(v));
        ExpectLikePrintf("%zu %jd", static_cast<size_t>(v), static_cast<intmax_t>(v));
        // Wider than any cell: padded piece by piece.
        ExpectLikePrintf("[%70lld|%-70lld|%070lld|%.70lld|%#90llx]", v, v, v, v, v);
    }
}

TEST(CStringFormat, TextsCharactersFloatsAndLiterals)
{
    ExpectLikePrintf("%s|%10s|%-10s|%.2s|%5.1s|", "abc", "abc", "abc", "abc", "abc");
    ExpectLikePrintf("%s", "");
    ExpectLikePrintf("%c%c|%3c|%-3c|", 'a', 'b', 'c', 'd');
    ExpectLikePrintf("100%% of %s", "it");
    ExpectLikePrintf("%f %.2f %10.3e %g %G %a", 3.25, -1.005, 12345.678, 0.0001, 1e300, 1.5);
    // A long double must be fetched from the argument list as its own type; read as a double it
    // would give another number.
    ExpectLikePrintf("%Lf", 2.5L);
    ExpectLikePrintf("no conversion at all, \xB4\xFA\xC2\xEB");
}

// The expected texts are written out here because the C library's own "%p" takes a pointer and
// prints it in another form, so Printf cannot serve as the model.
TEST(CStringFormat, PointerIsEightUpperCaseDigitsOfA32BitValue)
{
    // Every cell of the program that shows a hex field: the format "%p" of a 32-bit value.
    const struct {
        const char* fmt;
        DWORD value;
        const char* text;
    } cases[] = {
        {"%p", 0, "00000000"},
        {"%p", 0x5A4D, "00005A4D"},
        {"%p", 0xE0000020, "E0000020"},
        {"  %p", 0x1000, "  00001000"},
        {"     %p", 0xFFFFFFFF, "     FFFFFFFF"},
        {"          ->Size                  = %p", 0x62, "          ->Size                  = 00000062"},
    };
    for (const auto& c : cases) {
        CString s;
        s.Format(c.fmt, c.value);
        EXPECT_EQ(s, c.text) << c.fmt;
    }
    // Formatting again replaces the text; AppendFormat adds to it.
    CString s("old text that is longer than a short string's own room");
    s.Format("%p", 1u);
    EXPECT_EQ(s, "00000001");
    // The first dash is the format's literal and the second is the sign of -5.
    s.AppendFormat("-%d", -5);
    EXPECT_EQ(s, "00000001--5");
}
