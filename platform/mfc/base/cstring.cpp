#include "platform/mfc/cstring.h"

#include <cstdio>
#include <vector>

namespace {

// The program was written for a 32-bit platform whose "%p" prints a 32-bit value as eight
// upper-case hexadecimal digits. Rewrite each "%p" into "%08X" so the value is read as the
// 32-bit integer that the caller passes.
std::string Rewrite32BitPointerFormat(const char* fmt)
{
    std::string out;
    for (const char* p = fmt; *p; ++p) {
        out += *p;
        if (*p != '%')
            continue;
        ++p;
        if (*p == '%') {
            out += '%';
            continue;
        }
        // flags, width and precision pass through unchanged
        while (*p && std::string_view("-+ #0123456789.*").find(*p) != std::string_view::npos)
            out += *p++;
        if (*p == 'p') {
            out += "08X";
        } else if (*p) {
            out += *p;
        } else {
            break;
        }
    }
    return out;
}

}  // namespace

std::string KvFormatV(const char* fmt, va_list args)
{
    const std::string f = Rewrite32BitPointerFormat(fmt ? fmt : "");
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, f.c_str(), copy);
    va_end(copy);
    if (n <= 0)
        return std::string();
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), f.c_str(), args);
    return std::string(buf.data(), static_cast<size_t>(n));
}

void CString::FormatV(const char* fmt, va_list args) { m_str = KvFormatV(fmt, args); }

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
    m_str += KvFormatV(fmt, args);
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
