/*
 * Collects output in one growing buffer and, between units, hands it to a descriptor or appends it
 * to a string. A writer notes the buffer's size, appends a unit through the text and JSON writers,
 * then asks for it to be kept; a refused unit is dropped by setting the size back to that mark.
 * Limits are checked against bytes flushed plus bytes buffered, so flushing does not change a
 * file's count. Measuring the fixed parts and declaring them must come before the tables begin, as
 * each table's share is worked out from those figures.
 */
#include "cli/Output.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "cli/TextScan.h"
#include "platform/win32/codepage.h"

using namespace text_scan;

namespace {

const size_t kBlock = 64 * 1024;  // written out once the buffer holds this much
// A long text is looked at for escapes this much at a time, the file's pages let go of in
// between.
const size_t kScanPiece = 256 * 1024;
// Kept back from a file's limit for what closes its output after a cut: brackets and the
// marker.
const uint64_t kClosing = 128;

// NothingSpecial, for a long text kScanPiece bytes at a time, the file's pages let go of in
// between (by `letGo`, when there is one).
template <bool (*Special)(uint64_t)>
[[gnu::always_inline]] inline bool NothingSpecialIn(std::string_view s, void (*letGo)())
{
    // The last piece, of at most kScanPiece bytes, is left to the final return, so a short text
    // costs one scan and no call of the hook.
    while (s.size() > kScanPiece) {
        if (!NothingSpecial<Special>(s.substr(0, kScanPiece)))
            return false;
        s.remove_prefix(kScanPiece);
        if (letGo)
            letGo();
    }
    return NothingSpecial<Special>(s);
}

bool PlainTextByte(unsigned char u) { return u >= 0x20 && u < 0x7F && u != '\\'; }

size_t AsciiPrefix(std::string_view s)
{
    // Whole words first; the byte loop then finds the exact end inside the word that stopped it,
    // or in a tail shorter than eight bytes.
    size_t i = 0;
    while (i + 8 <= s.size() && !AnyHigh(Load8(s.data() + i)))
        i += 8;
    while (i < s.size() && static_cast<unsigned char>(s[i]) < 0x80)
        ++i;
    return i;
}

}  // namespace

void DumpOutput::Reserve(size_t size)
{
    // Starts at 128 KiB and doubles: a request for 300 KiB goes 128, 256, 512.
    size_t capacity = m_capacity ? m_capacity : 2 * kBlock;
    while (capacity < size)
        capacity *= 2;
    std::unique_ptr<char[]> data(new char[capacity]);
    if (m_size)
        std::memcpy(data.get(), m_data.get(), m_size);
    m_data = std::move(data);
    m_capacity = capacity;
}

void DumpOutput::BeginFile(uint64_t limit)
{
    // Bytes of earlier files may still be buffered, so the start counts them too.
    m_fileStart = m_flushed + m_size;
    m_limit = limit;
    // 0 must stay reserved for "no limit", so a limit of 128 or less becomes 1: 1000 gives 872,
    // 100 gives 1.
    m_fileLimit = limit == 0 ? 0 : (limit > kClosing ? limit - kClosing : 1);
    m_cut = false;
    m_fixed = m_tablesLeft = m_markerBytes = m_tableBytes = m_fixedLeftOut = 0;
    m_inTable = m_tableCut = false;
}

void DumpOutput::BeginMeasure()
{
    m_measuring = true;
    m_measureMark = m_size;
}

uint64_t DumpOutput::EndMeasure()
{
    const uint64_t bytes = m_size - m_measureMark;
    m_size = m_measureMark;
    m_measuring = false;
    return bytes;
}

void DumpOutput::Share(uint64_t fixedBytes, uint64_t tables, uint64_t markerBytes)
{
    m_fixed = fixedBytes;
    m_tablesLeft = tables;
    m_markerBytes = markerBytes;
}

bool DumpOutput::BeginTable()
{
    if (m_measuring)
        return false;
    // Without Share the count is 0; taking it as 1 gives this table all the room and keeps the
    // division below valid.
    const uint64_t tables = m_tablesLeft ? m_tablesLeft : 1;  // this one and those after it
    if (m_tablesLeft)
        --m_tablesLeft;
    const uint64_t now = FileBytes();
    // Fixed bytes already dealt with, written or refused. Say the units may fill 1000, with 200
    // fixed, two tables and 20 per marker. At byte 100, 100 fixed bytes are left, 140 are kept,
    // the room is 760 and this table may run to 480. If it uses 80 and 50 fixed bytes follow, the
    // second begins at 230, keeps 70 and may run to 930.
    const uint64_t fixedWritten = now - m_tableBytes + m_fixedLeftOut;
    const uint64_t fixedLeft = m_fixed > fixedWritten ? m_fixed - fixedWritten : 0;
    const uint64_t kept = fixedLeft + tables * m_markerBytes;
    // The subtraction is unsigned, so a file already past its room gets 0 rather than a huge
    // wrapped value.
    const uint64_t room = m_fileLimit > now + kept ? m_fileLimit - now - kept : 0;
    m_inTable = true;
    m_tableCut = false;
    m_tableStart = now;
    m_tableEnd = now + room / tables;
    return true;
}

bool DumpOutput::KeepMarker(size_t mark)
{
    // Tested against the file's limit and not the table's end, since a cut table may have filled
    // its share to the last byte.
    if (m_fileLimit == 0 || FileBytes() <= m_fileLimit)
        return true;
    m_size = mark;
    return false;
}

void DumpOutput::EndTable()
{
    // A marker written before this call counts as table bytes; otherwise the next BeginTable would
    // take it for a fixed part.
    m_tableBytes += FileBytes() - m_tableStart;
    m_inTable = m_tableCut = false;
}

bool DumpOutput::Unbuffered(std::string_view s)
{
    // Nothing enters the buffer here; Count adds this sum to what the smaller pieces put there.
    if (m_counting) {
        m_counted += s.size();
        return true;
    }
    // Written out a block at a time, the file's pages let go of after every four.
    for (unsigned blocks = 1; !s.empty(); ++blocks) {
        const size_t piece = std::min(s.size(), kBlock);
        // Goes behind whatever is buffered, which keeps the order. After the flush the unit can't
        // be taken back, so its fate must be settled beforehand.
        Copy(Grow(piece), s.substr(0, piece));
        s.remove_prefix(piece);
        Flush();
        if (blocks % 4 == 0)
            LetGo();
    }
    return true;
}

bool DumpOutput::WouldKeep(uint64_t bytes) const
{
    const uint64_t end = FileBytes() + bytes;
    // m_tableCut makes a refusal last: a shorter row that would still fit is refused too, so a
    // table has no gap in its middle. Filling the limit exactly is allowed.
    return !m_failed && (m_inTable ? !m_tableCut && (m_fileLimit == 0 || end <= m_tableEnd)
                                   : m_fileLimit == 0 || end <= m_fileLimit);
}

void DumpOutput::Text(std::string_view ansi)
{
    // Everything from the first high byte on is converted, later ASCII included; the cut can't
    // split a character, as only ASCII precedes it.
    const size_t ascii = AsciiPrefix(ansi);
    Raw(ansi.substr(0, ascii));
    if (ascii < ansi.size())
        Raw(kv::AnsiToUtf8(ansi.substr(ascii)));
}

void DumpOutput::EscapedText(std::string_view ansi)
{
    // Most texts are plain ASCII: found eight bytes at a time and copied in one piece.
    if (NothingSpecialIn<AnyTextSpecial>(ansi, m_hook)) {
        Raw(ansi);
        return;
    }
    size_t plain = 0;
    while (plain + 8 <= ansi.size() && !AnyTextSpecial(Load8(ansi.data() + plain)))
        plain += 8;
    while (plain < ansi.size() && PlainTextByte(static_cast<unsigned char>(ansi[plain])))
        ++plain;
    if (plain == ansi.size()) {
        Raw(ansi);
        return;
    }
    const size_t ascii = plain + AsciiPrefix(ansi.substr(plain));
    EscapedBytes(ansi.substr(0, ascii));
    if (ascii < ansi.size()) {
        // Converted before escaping, because EscapedBytes recognises C1 controls by their UTF-8
        // pairs. The member holds the bytes while they are read.
        m_converted = kv::AnsiToUtf8(ansi.substr(ascii));
        EscapedBytes(m_converted);
    }
}

void DumpOutput::EscapedBytes(std::string_view s)
{
    static const char kHex[] = "0123456789abcdef";
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char u = static_cast<unsigned char>(s[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8.
        const bool c1 = u == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(s[i + 1]) <= 0x9F;
        // High bytes pass unchanged unless they begin a C1 pair; a C2 at the very end, or one
        // followed by A0 or above, passes as well.
        if (u >= 0x80 ? !c1 : PlainTextByte(u))
            continue;
        // `run` is where the bytes not yet written begin; they go out in one piece before the
        // escape.
        Raw(s.substr(run, i - run));
        if (u == '\\') {
            Raw("\\\\");
        } else if (c1) {
            const unsigned char code = static_cast<unsigned char>(s[++i]);
            const char escape[6] = {'\\', 'u', '0', '0', kHex[code >> 4], kHex[code & 15]};
            Raw(std::string_view(escape, 6));
        } else {
            const char escape[4] = {'\\', 'x', kHex[u >> 4], kHex[u & 15]};
            Raw(std::string_view(escape, 4));
        }
        run = i + 1;
    }
    Raw(s.substr(run));
}

void DumpOutput::JsonString(std::string_view utf8)
{
    Raw('"');
    JsonEscaped(utf8);
    Raw('"');
}

void DumpOutput::EscapedJsonText(std::string_view ansi)
{
    // A long text may be plain all the same: looked at a piece at a time.
    if (NothingSpecialIn<AnyJsonSpecial>(ansi, m_hook)) {
        JsonPlain(ansi);
        return;
    }
    size_t plain = 0;
    while (plain + 8 <= ansi.size() && !AnyJsonSpecial(Load8(ansi.data() + plain)))
        plain += 8;
    while (plain < ansi.size()) {
        const unsigned char u = static_cast<unsigned char>(ansi[plain]);
        // DEL counts as plain here, unlike in the text form, since JSON lets it stand unescaped.
        if (u < 0x20 || u >= 0x80 || u == '"' || u == '\\')
            break;
        ++plain;
    }
    if (plain == ansi.size()) {
        JsonPlain(ansi);
        return;
    }
    const size_t ascii = plain + AsciiPrefix(ansi.substr(plain));
    // The quotes are written here because JsonEscaped adds none, and its two calls must form one
    // string.
    Raw('"');
    JsonEscaped(ansi.substr(0, ascii));
    if (ascii < ansi.size()) {
        m_converted = kv::AnsiToUtf8(ansi.substr(ascii));
        JsonEscaped(m_converted);
    }
    Raw('"');
}

void DumpOutput::JsonEscaped(std::string_view s)
{
    static const char kHex[] = "0123456789abcdef";
    size_t run = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        // Tried again at every step, so the scan returns to whole words soon after an escape. It
        // may end exactly at the text's end, and the last Raw then writes the run.
        while (i + 8 <= s.size() && !AnyJsonSpecial(Load8(s.data() + i)))
            i += 8;
        if (i >= s.size())
            break;
        const unsigned char u = static_cast<unsigned char>(s[i]);
        // Reached for UTF-8 bytes too, which JSON takes as they are.
        if (u >= 0x20 && u != '"' && u != '\\')
            continue;
        Raw(s.substr(run, i - run));
        run = i + 1;
        if (u >= 0x20) {
            const char escape[2] = {'\\', static_cast<char>(u)};
            Raw(std::string_view(escape, 2));
        } else {
            const char escape[6] = {'\\', 'u', '0', '0', kHex[u >> 4], kHex[u & 15]};
            Raw(std::string_view(escape, 6));
        }
    }
    Raw(s.substr(run));
}

bool DumpOutput::Keep(size_t mark)
{
    // Neither limited nor flushed while measuring: EndMeasure needs all the bytes still in the
    // buffer to count and drop them.
    if (m_measuring)
        return true;
    if (!WouldKeep(0))
        return Refuse(mark, m_size - mark);
    // Flushed only once the unit is accepted, as a refused one must still be in the buffer to be
    // dropped.
    if (m_size >= kBlock)
        Flush();
    return true;
}

bool DumpOutput::Refuse(size_t mark, uint64_t bytes)
{
    // Tells BeginTable not to hold room for these bytes any longer; refused rows were not part of
    // the fixed size.
    if (!m_inTable)
        m_fixedLeftOut += bytes;
    m_size = mark;
    m_cut = true;
    m_tableCut = m_inTable;
    return false;
}

bool DumpOutput::Flush()
{
    size_t at = 0;
    if (m_memory && m_size) {
        m_memory->append(m_data.get(), m_size);
        // Leaves the write loop below nothing to do.
        at = m_size;
    }
    while (!m_failed && at < m_size) {
        // write may take fewer bytes than asked, so the loop goes on from `at`; an interrupted
        // call is repeated.
        const ssize_t n = ::write(m_fd, m_data.get() + at, m_size - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_failed = true;
            // A return of 0 sets no errno, and retrying it could loop forever, so it is recorded
            // as EIO.
            m_error = n < 0 ? errno : EIO;
        } else {
            at += static_cast<size_t>(n);
        }
    }
    // Moved from one counter to the other even after a failure, so FileBytes stays the same across
    // a flush.
    m_flushed += m_size;
    m_size = 0;
    if (m_hook && m_flushed >= m_nextHook) {
        // Counted from here, not from the previous threshold, so one large flush leads to a single
        // call.
        m_nextHook = m_flushed + m_hookEvery;
        m_hook();
    }
    return !m_failed;
}
