#include "platform/mfc/cstring.h"

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// One conversion of a format: %[flags][width][.precision][length]conversion.
struct Spec {
    bool left = false, plus = false, space = false, alt = false, zero = false;
    int width = 0;
    int precision = -1;  // none
    char length = 0;     // 'H' hh, 'h', 'l', 'L' ll, 'j', 'z', 't', 'D' long double
    char conversion = 0;
};

// Appends to a string through a buffer on the stack, so that the pieces of one format cost
// one append to the string.
class Appender {
public:
    explicit Appender(std::string& out) : m_out(out) {}
    ~Appender() { Flush(); }
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    void append(const char* s, size_t n)
    {
        if (n > sizeof m_buffer - m_size) {
            Flush();
            if (n > sizeof m_buffer) {
                m_out.append(s, n);
                return;
            }
        }
        std::memcpy(m_buffer + m_size, s, n);
        m_size += n;
    }
    void append(size_t count, char c)
    {
        if (count > sizeof m_buffer - m_size) {
            Flush();
            if (count > sizeof m_buffer) {
                m_out.append(count, c);
                return;
            }
        }
        std::memset(m_buffer + m_size, c, count);
        m_size += count;
    }
    void operator+=(char c) { append(&c, 1); }
    // The string itself, with everything appended so far.
    std::string& str()
    {
        Flush();
        return m_out;
    }

private:
    void Flush()
    {
        m_out.append(m_buffer, m_size);
        m_size = 0;
    }

    std::string& m_out;
    char m_buffer[256];
    size_t m_size = 0;
};

void Pad(Appender& out, int count, char c)
{
    if (count > 0)
        out.append(static_cast<size_t>(count), c);
}

// An integer conversion by the C rules: the digits (at least `precision` of them), the sign
// or the "0x" prefix, and the padding to the width with blanks or, under the 0 flag, zeros.
void AppendInteger(Appender& out, const Spec& spec, unsigned long long magnitude, bool negative)
{
    char digits[24];
    char* end = digits + sizeof digits;
    char* p = end;
    const char conversion = spec.conversion;
    // Constant divisors, so each digit is a multiply and a shift rather than a division.
    if (conversion == 'x' || conversion == 'X' || conversion == 'p') {
        const char* alphabet = conversion == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
        for (unsigned long long v = magnitude; v; v >>= 4)
            *--p = alphabet[v & 15];
    } else if (conversion == 'o') {
        for (unsigned long long v = magnitude; v; v >>= 3)
            *--p = static_cast<char>('0' + (v & 7));
    } else {
        for (unsigned long long v = magnitude; v; v /= 10)
            *--p = static_cast<char>('0' + v % 10);
    }
    int precision = spec.precision;
    if (conversion == 'p')
        precision = 8;  // the platform's pointer: eight digits of a 32-bit value
    else if (precision < 0)
        precision = 1;
    const int count = static_cast<int>(end - p);
    int zeros = precision > count ? precision - count : 0;
    if (conversion == 'o' && spec.alt && zeros == 0 && (count == 0 || *p != '0'))
        zeros = 1;
    char prefix[2];
    int prefixLength = 0;
    if (conversion == 'd' || conversion == 'i') {
        if (negative)
            prefix[prefixLength++] = '-';
        else if (spec.plus)
            prefix[prefixLength++] = '+';
        else if (spec.space)
            prefix[prefixLength++] = ' ';
    } else if (spec.alt && magnitude != 0 && (conversion == 'x' || conversion == 'X')) {
        prefix[prefixLength++] = '0';
        prefix[prefixLength++] = conversion;
    }
    const int body = prefixLength + zeros + count;
    const int padding = spec.width > body ? spec.width - body : 0;
    const bool zeroFill = spec.zero && !spec.left && spec.precision < 0 && conversion != 'p';
    const int leadingZeros = zeros + (zeroFill ? padding : 0);
    // Laid out in a buffer of its own and appended in one piece; a wider one piece by piece.
    char text[64];
    if (body + padding > static_cast<int>(sizeof text)) {
        if (!spec.left && !zeroFill)
            Pad(out, padding, ' ');
        out.append(prefix, static_cast<size_t>(prefixLength));
        Pad(out, leadingZeros, '0');
        out.append(p, static_cast<size_t>(count));
        if (spec.left)
            Pad(out, padding, ' ');
        return;
    }
    char* q = text;
    if (!spec.left && !zeroFill) {
        std::memset(q, ' ', static_cast<size_t>(padding));
        q += padding;
    }
    std::memcpy(q, prefix, static_cast<size_t>(prefixLength));
    q += prefixLength;
    std::memset(q, '0', static_cast<size_t>(leadingZeros));
    q += leadingZeros;
    std::memcpy(q, p, static_cast<size_t>(count));
    q += count;
    if (spec.left) {
        std::memset(q, ' ', static_cast<size_t>(padding));
        q += padding;
    }
    out.append(text, static_cast<size_t>(q - text));
}

void AppendPadded(Appender& out, const Spec& spec, const char* text, size_t length)
{
    const int padding = spec.width - static_cast<int>(length);
    if (!spec.left)
        Pad(out, padding, ' ');
    out.append(text, length);
    if (spec.left)
        Pad(out, padding, ' ');
}

// Conversions the program never uses (floating point) go to the C library, one at a time.
template <class T>
void AppendFloating(Appender& appender, const char* specStart, const char* specEnd, T value)
{
    std::string& out = appender.str();
    const std::string one(specStart, specEnd);
    const int n = std::snprintf(nullptr, 0, one.c_str(), value);
    if (n <= 0)
        return;
    const size_t at = out.size();
    out.resize(at + static_cast<size_t>(n) + 1);
    std::snprintf(&out[at], static_cast<size_t>(n) + 1, one.c_str(), value);
    out.resize(at + static_cast<size_t>(n));
}

}  // namespace

// One pass over the format, appending straight to `out`: no rewritten format, no second run,
// no buffer of its own, so the program's cells ("%p", "     %p", "%d") cost one append each.
void KvAppendFormatV(std::string& target, const char* fmt, va_list args)
{
    Appender out(target);
    // The arguments are taken from `args` itself, which the caller ends: a copy of it would be
    // read back right after the caller's va_start wrote it, a stall on every call.
    for (const char* p = fmt ? fmt : ""; *p;) {
        if (*p != '%') {
            const char* run = p;
            while (*p && *p != '%')
                ++p;
            out.append(run, static_cast<size_t>(p - run));
            continue;
        }
        const char* specStart = p++;
        if (*p == '%') {
            out += '%';
            ++p;
            continue;
        }
        // The program's own cells: "%p", "%d", "%x" with nothing between, digits at once.
        if (*p == 'p' || *p == 'X' || *p == 'x' || *p == 'd') {
            char digits[16];
            char* end = digits + sizeof digits;
            char* d = end;
            const char c = *p++;
            if (c == 'd') {
                const int v = va_arg(args, int);
                unsigned magnitude = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
                do
                    *--d = static_cast<char>('0' + magnitude % 10);
                while (magnitude /= 10);
                if (v < 0)
                    *--d = '-';
            } else {
                const char* alphabet = c == 'x' ? "0123456789abcdef" : "0123456789ABCDEF";
                unsigned v = va_arg(args, unsigned);
                const char* stop = c == 'p' ? end - 8 : end - 1;  // "%p": eight digits
                while (v || d > stop) {
                    *--d = alphabet[v & 15];
                    v >>= 4;
                }
            }
            out.append(d, static_cast<size_t>(end - d));
            continue;
        }
        Spec spec;
        for (;; ++p) {
            if (*p == '-')
                spec.left = true;
            else if (*p == '+')
                spec.plus = true;
            else if (*p == ' ')
                spec.space = true;
            else if (*p == '#')
                spec.alt = true;
            else if (*p == '0')
                spec.zero = true;
            else
                break;
        }
        if (*p == '*') {
            spec.width = va_arg(args, int);
            if (spec.width < 0) {
                spec.left = true;
                spec.width = -spec.width;
            }
            ++p;
        } else {
            while (*p >= '0' && *p <= '9')
                spec.width = spec.width * 10 + (*p++ - '0');
        }
        if (*p == '.') {
            ++p;
            spec.precision = 0;
            if (*p == '*') {
                spec.precision = va_arg(args, int);
                if (spec.precision < 0)
                    spec.precision = -1;
                ++p;
            } else {
                while (*p >= '0' && *p <= '9')
                    spec.precision = spec.precision * 10 + (*p++ - '0');
            }
        }
        switch (*p) {
        case 'h':
            spec.length = p[1] == 'h' ? 'H' : 'h';
            p += p[1] == 'h' ? 2 : 1;
            break;
        case 'l':
            spec.length = p[1] == 'l' ? 'L' : 'l';
            p += p[1] == 'l' ? 2 : 1;
            break;
        case 'q':
            spec.length = 'L';
            ++p;
            break;
        case 'j':
        case 'z':
        case 't':
            spec.length = *p++;
            break;
        case 'L':
            spec.length = 'D';
            ++p;
            break;
        default:
            break;
        }
        spec.conversion = *p;
        if (!*p)
            break;  // a format cut inside a conversion ends the text
        ++p;
        switch (spec.conversion) {
        case 'd':
        case 'i': {
            long long v;
            switch (spec.length) {
            case 'H': v = static_cast<signed char>(va_arg(args, int)); break;
            case 'h': v = static_cast<short>(va_arg(args, int)); break;
            case 'l': v = va_arg(args, long); break;
            case 'L': v = va_arg(args, long long); break;
            case 'j': v = va_arg(args, intmax_t); break;
            case 'z': v = va_arg(args, ssize_t); break;
            case 't': v = va_arg(args, ptrdiff_t); break;
            default: v = va_arg(args, int); break;
            }
            const unsigned long long magnitude = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            AppendInteger(out, spec, magnitude, v < 0);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v;
            switch (spec.length) {
            case 'H': v = static_cast<unsigned char>(va_arg(args, unsigned)); break;
            case 'h': v = static_cast<unsigned short>(va_arg(args, unsigned)); break;
            case 'l': v = va_arg(args, unsigned long); break;
            case 'L': v = va_arg(args, unsigned long long); break;
            case 'j': v = va_arg(args, uintmax_t); break;
            case 'z': v = va_arg(args, size_t); break;
            case 't': v = static_cast<unsigned long long>(va_arg(args, ptrdiff_t)); break;
            default: v = va_arg(args, unsigned); break;
            }
            AppendInteger(out, spec, v, false);
            break;
        }
        case 'p':
            // The program was written for a 32-bit platform, whose "%p" prints the 32-bit
            // value the caller passes as eight upper-case hexadecimal digits.
            AppendInteger(out, spec, va_arg(args, unsigned), false);
            break;
        case 'c': {
            const char c = static_cast<char>(va_arg(args, int));
            AppendPadded(out, spec, &c, 1);
            break;
        }
        case 's': {
            const char* s = va_arg(args, const char*);
            if (!s)
                s = "(null)";
            const size_t length = spec.precision < 0 ? std::strlen(s) : strnlen(s, static_cast<size_t>(spec.precision));
            AppendPadded(out, spec, s, length);
            break;
        }
        case 'n':
            (void)va_arg(args, void*);  // writes nothing: a count stored through a pointer has no use here
            break;
        case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
            if (spec.length == 'D')
                AppendFloating(out, specStart, p, va_arg(args, long double));
            else
                AppendFloating(out, specStart, p, va_arg(args, double));
            break;
        default:
            out.append(specStart, static_cast<size_t>(p - specStart));  // not a conversion: shown as written
            break;
        }
    }
}

void CString::FormatV(const char* fmt, va_list args)
{
    m_str.clear();
    KvAppendFormatV(m_str, fmt, args);
}

void CString::Format(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    KvAppendFormatV(m_str, fmt, args);
    va_end(args);
}

char* CString::GetBuffer(int minLength)
{
    if (minLength > GetLength())
        m_str.resize(static_cast<size_t>(minLength));
    return m_str.data();
}

char* CString::GetBufferSetLength(int length)
{
    m_str.resize(length > 0 ? static_cast<size_t>(length) : 0);
    return m_str.data();
}

void CString::ReleaseBuffer(int newLength)
{
    if (newLength < 0)
        m_str.resize(std::char_traits<char>::length(m_str.c_str()));
    else if (static_cast<size_t>(newLength) <= m_str.size())
        m_str.resize(static_cast<size_t>(newLength));
}

int CString::Find(char ch, int start) const
{
    const auto pos = m_str.find(ch, start > 0 ? static_cast<size_t>(start) : 0);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::Find(const char* sub, int start) const
{
    const auto pos = m_str.find(sub ? sub : "", start > 0 ? static_cast<size_t>(start) : 0);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

int CString::ReverseFind(char ch) const
{
    const auto pos = m_str.rfind(ch);
    return pos == std::string::npos ? -1 : static_cast<int>(pos);
}

CString CString::Left(int n) const
{
    return CString(m_str.substr(0, n > 0 ? static_cast<size_t>(n) : 0));
}

CString CString::Mid(int first, int count) const
{
    if (first < 0)
        first = 0;
    if (static_cast<size_t>(first) >= m_str.size())
        return CString();
    return CString(m_str.substr(static_cast<size_t>(first), count < 0 ? std::string::npos : static_cast<size_t>(count)));
}

CString CString::Right(int n) const
{
    if (n <= 0)
        return CString();
    if (static_cast<size_t>(n) >= m_str.size())
        return *this;
    return CString(m_str.substr(m_str.size() - static_cast<size_t>(n)));
}
