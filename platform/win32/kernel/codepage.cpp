// The program's code page (936, read as GB18030) to and from UTF-8, through iconv.
#include "platform/win32/codepage.h"

#include <iconv.h>

#include <cerrno>

namespace {

bool IsAscii(std::string_view s)
{
    for (const char c : s) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

// One converter per direction and thread, opened on first use (iconv_t is not thread-safe).
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts `in`; a byte that cannot be converted is handed to onBad (which appends its
    // replacement) and skipped.
    template <class OnBad>
    std::string Run(std::string_view in, OnBad onBad)
    {
        std::string out;
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            out.assign(in);
            return out;
        }
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<size_t>(dst - buffer));
            if (r != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG)
                continue;
            // EILSEQ: an invalid sequence; EINVAL: an incomplete one at the end.
            onBad(out, *src);
            ++src;
            --srcLeft;
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return out;
    }

private:
    iconv_t m_cd;
};

}  // namespace

namespace kv {

std::string AnsiToUtf8(std::string_view ansi)
{
    if (IsAscii(ansi))
        return std::string(ansi);
    thread_local Converter toUtf8("UTF-8", "GB18030");
    return toUtf8.Run(ansi, [](std::string& out, char) { out += "\xEF\xBF\xBD"; });  // U+FFFD
}

std::string Utf8ToAnsi(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    thread_local Converter toAnsi("GB18030", "UTF-8");
    return toAnsi.Run(utf8, [](std::string& out, char byte) { out += byte; });
}

}  // namespace kv
