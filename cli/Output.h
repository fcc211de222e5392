// korvane-dump's standard output: one buffer, reused for every file, written out in large
// blocks between rows, so that nothing of a file is held but the row being written. Each
// file's output may be limited; a unit that passes the limit (a row, a line, an edit) is
// taken back whole, so what is written ends at units' boundaries.
//
// How a writer shares the limit among a file's views, so that a long table never costs the
// views after it: the file's output is its fixed parts (path, edits, captions, column
// titles, brackets) and the rows of its tables, which may be any number. The writer first
// writes the fixed parts between BeginMeasure and EndMeasure, which counts them and takes
// them back (BeginTable refuses there, so no rows are produced), and declares them with
// Share. Then it writes the file: a unit outside a table is kept while the file's output fits
// the limit; each table's rows, between BeginTable and EndTable, may fill an equal share of
// what the limit leaves after the fixed bytes still to come and a marker's room for every
// table still to come. A table that reaches its share is cut at its rows (TableCut), the
// writer marks it inside the table, and every view after it is still written; what a table
// leaves unused passes to the tables after it.
#pragma once

#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "cli/TextScan.h"
#include "platform/win32/short_copy.h"

class DumpOutput {
public:
    explicit DumpOutput(int fd) : m_fd(fd) {}
    // Written out into `memory` instead of a file (the Python module's JSON).
    explicit DumpOutput(std::string& memory) : m_fd(-1), m_memory(&memory) {}
    ~DumpOutput() { Flush(); }
    DumpOutput(const DumpOutput&) = delete;
    DumpOutput& operator=(const DumpOutput&) = delete;

    // Starts a file's output, limited to `limit` bytes in all (0: no limit). A few bytes of
    // the limit are kept back for what closes the file's output after a cut.
    void BeginFile(uint64_t limit);

    void Raw(std::string_view s)
    {
        if (s.empty())  // an empty view may have no data at all
            return;
        if (s.size() > kLargePiece && m_unbuffered && Unbuffered(s))
            return;
        Copy(Grow(s.size()), s);
    }
    void Raw(char c) { *Grow(1) = c; }
    void Blanks(int count)
    {
        static const char kBlanks[] = "                ";
        if (count <= 16)
            Raw(std::string_view(kBlanks, static_cast<size_t>(count)));
        else
            std::memset(Grow(static_cast<size_t>(count)), ' ', static_cast<size_t>(count));
    }
    // Text in the program's code page, as UTF-8: runs of ASCII are appended as they are,
    // only the rest goes through the conversion.
    void Text(std::string_view ansi);
    // Text from the inspected file for the text form: as Text, with every character that
    // could move the cursor, forge a line or column or drive a terminal written visibly: the
    // C0 controls (TAB and line feed too) and DEL as \x1b, the C1 controls as \u009b, and
    // the backslash itself as \\, so the form reads back without ambiguity.
    void EscapedText(std::string_view ansi);
    // The same escapes on bytes that are not converted (a path: UTF-8 or any bytes).
    void EscapedBytes(std::string_view bytes);
    // A JSON string of UTF-8 text, quoted and escaped in runs.
    void JsonString(std::string_view utf8);
    // A JSON string of text in the program's code page. Most texts are short plain ASCII
    // with nothing to escape: found so here, eight bytes at a time, and copied with their
    // quotes in one piece; the rest is escaped and converted out of line.
    [[gnu::always_inline]] void JsonText(std::string_view ansi)
    {
        if (PlainJson(ansi))
            JsonPlain(ansi);
        else
            EscapedJsonText(ansi);
    }
    // Whether JsonText copies `ansi` as JsonPlain does.
    [[gnu::always_inline]] static bool PlainJson(std::string_view ansi)
    {
        return ansi.size() <= kLargePiece && text_scan::NothingSpecial<text_scan::AnyJsonSpecial>(ansi);
    }
    // A JSON string of the program's own printable ASCII, with nothing to escape (a cell a row
    // marks plain, a key): copied with its quotes in one piece.
    void JsonPlain(std::string_view ascii)
    {
        if (ascii.size() > kLargePiece && m_unbuffered)
            return LongJsonPlain(ascii);
        char* p = Grow(ascii.size() + 2);
        p[0] = '"';
        if (!ascii.empty())
            Copy(p + 1, ascii);
        p[ascii.size() + 1] = '"';
    }
    // `before` (a key), then JsonPlain(ascii), in one piece.
    void JsonPlainAfter(std::string_view before, std::string_view ascii)
    {
        if (ascii.size() > kLargePiece && m_unbuffered) {
            Raw(before);
            return LongJsonPlain(ascii);
        }
        char* p = Grow(before.size() + ascii.size() + 2);
        Copy(p, before);
        p += before.size();
        p[0] = '"';
        if (!ascii.empty())
            Copy(p + 1, ascii);
        p[ascii.size() + 1] = '"';
    }
    // UTF-8 with JSON's escapes, without quotes.
    void JsonEscaped(std::string_view utf8);

    // A unit whose texts are long (a row with a string of the file as long as the file) is
    // not held whole: written by `write` once only counted, then as `plan` decides for a
    // unit of that many bytes: written out as it goes (one that will be kept), into the
    // buffer as any unit, or not at all (one that will not be kept: the writer refuses it,
    // see Refuse). Returns the mark to keep the unit by (0 once the buffer was written out),
    // or kRefused.
    enum class Plan { kStream, kBuffer, kRefuse };
    static const uint64_t kLargeUnit = 32 * 1024;
    static const size_t kLargePiece = 64 * 1024;  // a piece of a unit not held (see Unbuffered)
    static const size_t kRefused = SIZE_MAX;
    template <class Write, class Decide>
    size_t WriteUnit(size_t mark, uint64_t textBytes, Write&& write, Decide&& plan)
    {
        Plan how = Plan::kBuffer;
        if (textBytes > kLargeUnit) {
            how = plan(Count(write));
            if (how == Plan::kRefuse)
                return kRefused;
        }
        const uint64_t flushed = m_flushed;
        m_unbuffered = m_streaming = how == Plan::kStream;
        write();
        m_unbuffered = m_streaming = false;
        return m_flushed != flushed ? 0 : mark;
    }
    // The bytes of the unit WriteUnit last counted.
    uint64_t Counted() const { return m_counted; }
    // Refuses the unit begun at `mark` of `bytes` bytes as Keep does one that does not fit.
    bool Refuse(size_t mark, uint64_t bytes);
    // Whether a unit of `bytes` begun now would be kept, as Keep decides.
    bool WouldKeep(uint64_t bytes) const;

    // Where the unit about to be written starts.
    size_t Mark() const { return m_size; }
    // The unit begun at `mark` is complete: keeps it and returns true while it fits (the
    // file's limit, or inside a table the table's share, which is not reached again once a
    // row passed it); otherwise takes it back, marks the file cut and returns false.
    bool Keep(size_t mark);
    // Whether a unit of the current file was taken back.
    bool Cut() const { return m_cut; }
    // For a writer that keeps back itself what closes its output after a cut (the JSON
    // writers): the units may then fill the file's limit to its last byte, and the writer
    // tests with Fits what must follow them, and takes back with TakeBack what does not fit.
    void ExactLimit() { m_fileLimit = m_limit; }
    bool Fits(uint64_t more) const { return m_limit == 0 || FileBytes() + more <= m_limit; }
    void TakeBack(size_t mark)
    {
        m_size = mark;
        m_cut = true;
    }

    // Counting the fixed parts: what is written from BeginMeasure on is taken back by
    // EndMeasure, which returns its size. Nothing is written out in between.
    void BeginMeasure();
    uint64_t EndMeasure();
    // The fixed parts' size, the number of tables that follow, and the room each table keeps
    // for its marker (see above); without it, tables share nothing and reach the limit.
    void Share(uint64_t fixedBytes, uint64_t tables, uint64_t markerBytes);
    // A table's rows begin: false while measuring (produce no rows then).
    bool BeginTable();
    bool TableCut() const { return m_tableCut; }
    // The marker of a cut table, begun at `mark`: kept when it fits the file's limit (its room
    // was kept for it, unless the fixed parts alone pass the limit).
    bool KeepMarker(size_t mark);
    void EndTable();
    uint64_t FileLimit() const { return m_limit; }
    // Bytes of the current file's output so far.
    uint64_t FileBytes() const { return m_flushed + m_size - m_fileStart; }

    // Called after every `bytes` written out (in whole blocks), and after every
    // kScatteredRows rows a writer says read the file far apart (see ScatteredRow).
    void AfterEvery(uint64_t bytes, void (*hook)())
    {
        m_hookEvery = bytes;
        m_hook = hook;
    }
    // A row is about to read a string that may lie anywhere in the file, for little output (a
    // DLL's row reads its name, which usually lies beside that DLL's functions): the pages
    // such rows read are let go of every few rows, not only per block written.
    static const unsigned kScatteredRows = 64;
    void ScatteredRow()
    {
        if (m_hook && ++m_scatteredRows % kScatteredRows == 0)
            m_hook();
    }

    // Writes out what is buffered; false once a write has failed. From then on nothing more
    // is kept: every unit is refused as if cut, so a writer stops at once.
    bool Flush();
    bool Failed() const { return m_failed; }
    int Error() const { return m_error; }  // errno of the write that failed

private:
    // The bytes `write` writes, taken back at once: its pieces of more than kLargePiece only
    // counted (out of line: rows this long are rare).
    template <class Write>
    [[gnu::noinline]] uint64_t Count(Write& write)
    {
        LetGo();  // of what the producer read to find the texts' ends
        const size_t mark = m_size;
        m_unbuffered = m_counting = true;
        m_counted = 0;
        write();
        m_unbuffered = m_counting = false;
        const uint64_t bytes = m_counted + (m_size - mark);
        m_size = mark;
        return bytes;
    }
    [[gnu::noinline]] void LongJsonPlain(std::string_view ascii)
    {
        Raw('"');
        Raw(ascii);
        Raw('"');
    }
    // JsonText for a text that is long or has something to escape or convert.
    void EscapedJsonText(std::string_view ansi);
    // Lets go of the file's pages read so far (the hook of AfterEvery).
    void LetGo()
    {
        if (m_hook)
            m_hook();
    }
    // A piece of more than kLargePiece of a unit written by WriteUnit: counted, or written
    // out as it goes; false for a piece to append as usual.
    bool Unbuffered(std::string_view s);

    static void Copy(char* to, std::string_view s) { kv::CopyShort(to, s.data(), s.size()); }
    // Room for `n` more bytes at the end, not initialised; the buffer grows, never shrinks.
    char* Grow(size_t n)
    {
        if (n > m_capacity - m_size)
            Reserve(m_size + n);
        char* p = m_data.get() + m_size;
        m_size += n;
        return p;
    }
    void Reserve(size_t size);

    int m_fd;
    std::string* m_memory = nullptr;
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
    uint64_t m_flushed = 0;    // bytes written out in all
    uint64_t m_fileStart = 0;  // where the current file began, in all bytes
    uint64_t m_limit = 0;      // as given; 0: none
    uint64_t m_fileLimit = 0;  // what the units may fill: the limit less what closes the output
    bool m_cut = false;
    bool m_measuring = false;
    size_t m_measureMark = 0;
    // The sharing of the limit among the tables (see above).
    uint64_t m_fixed = 0;        // the fixed parts' bytes, as measured
    uint64_t m_tablesLeft = 0;   // tables not begun yet
    uint64_t m_markerBytes = 0;  // kept for each table's marker
    uint64_t m_tableBytes = 0;   // bytes written inside tables so far
    uint64_t m_fixedLeftOut = 0; // bytes of fixed units taken back (they will not come)
    bool m_inTable = false;
    bool m_tableCut = false;
    uint64_t m_tableStart = 0;   // FileBytes() where the current table began
    uint64_t m_tableEnd = 0;     // what its rows may fill, in FileBytes()
    void (*m_hook)() = nullptr;
    uint64_t m_hookEvery = 0;
    uint64_t m_nextHook = 0;
    unsigned m_scatteredRows = 0;
    bool m_unbuffered = false;  // counting or streaming (see WriteUnit)
    bool m_counting = false;
    bool m_streaming = false;
    uint64_t m_counted = 0;
    bool m_failed = false;
    int m_error = 0;
    std::string m_converted;  // scratch for text that is not ASCII
};
