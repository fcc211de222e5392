#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/win32/codepage.h"

namespace {

const size_t kBlock = 64 * 1024;  // written out once the buffer holds this much
// Kept back from a file's limit for what closes its output after a cut: brackets and the
// marker.
const uint64_t kClosing = 128;

size_t AsciiPrefix(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

void DumpOutput::BeginFile(uint64_t limit)
{
    m_fileStart = m_flushed + m_buffer.size();
    m_limit = limit;
    m_fileLimit = limit == 0 ? 0 : (limit > kClosing ? limit - kClosing : 1);
    m_cut = false;
}

void DumpOutput::Text(std::string_view ansi)
{
    const size_t ascii = AsciiPrefix(ansi);
    m_buffer.append(ansi.data(), ascii);
    if (ascii < ansi.size())
        m_buffer += kv::AnsiToUtf8(ansi.substr(ascii));
}

void DumpOutput::JsonString(std::string_view utf8)
{
    m_buffer += '"';
    JsonEscaped(utf8);
    m_buffer += '"';
}

void DumpOutput::JsonText(std::string_view ansi)
{
    const size_t ascii = AsciiPrefix(ansi);
    m_buffer += '"';
    JsonEscaped(ansi.substr(0, ascii));
    if (ascii < ansi.size()) {
        m_converted = kv::AnsiToUtf8(ansi.substr(ascii));
        JsonEscaped(m_converted);
    }
    m_buffer += '"';
}

void DumpOutput::JsonEscaped(std::string_view s)
{
    static const char kHex[] = "0123456789abcdef";
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(s[i]);
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        m_buffer.append(s.data() + run, i - run);
        run = i + 1;
        if (u >= 0x20) {
            m_buffer += '\\';
            m_buffer += static_cast<char>(u);
        } else {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
            m_buffer.append(escape, sizeof escape);
        }
    }
    m_buffer.append(s.data() + run, s.size() - run);
}

bool DumpOutput::Keep(size_t mark)
{
    if (m_cut || (m_fileLimit != 0 && FileBytes() > m_fileLimit)) {
        m_buffer.resize(mark);
        m_cut = true;
        return false;
    }
    if (m_buffer.size() >= kBlock)
        Flush();
    return true;
}

bool DumpOutput::Flush()
{
    size_t at = 0;
    while (!m_failed && at < m_buffer.size()) {
        const ssize_t n = ::write(m_fd, m_buffer.data() + at, m_buffer.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            m_failed = true;
        else
            at += static_cast<size_t>(n);
    }
    m_flushed += m_buffer.size();
    m_buffer.clear();
    return !m_failed;
}
