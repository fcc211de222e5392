// korvane-dump's standard output: one buffer, reused for every file, written out in large
// blocks between rows, so that nothing of a file is held but the row being written. Each
// file's output may be limited; the unit that passes the limit (a row, a line, an edit) is
// taken back whole, so the output ends at a unit's boundary.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

class DumpOutput {
public:
    explicit DumpOutput(int fd) : m_fd(fd) {}
    ~DumpOutput() { Flush(); }
    DumpOutput(const DumpOutput&) = delete;
    DumpOutput& operator=(const DumpOutput&) = delete;

    // Starts a file's output, limited to `limit` bytes in all (0: no limit). A few bytes of
    // the limit are kept back for what closes the file's output after a cut.
    void BeginFile(uint64_t limit);

    void Raw(std::string_view s)
    {
        if (!s.empty())  // an empty view may have no data at all
            std::memcpy(Grow(s.size()), s.data(), s.size());
    }
    void Raw(char c) { *Grow(1) = c; }
    void Blanks(int count) { std::memset(Grow(static_cast<size_t>(count)), ' ', static_cast<size_t>(count)); }
    // Text in the program's code page, as UTF-8: runs of ASCII are appended as they are,
    // only the rest goes through the conversion.
    void Text(std::string_view ansi);
    // A JSON string of UTF-8 text, quoted and escaped in runs.
    void JsonString(std::string_view utf8);
    // A JSON string of text in the program's code page.
    void JsonText(std::string_view ansi);
    // UTF-8 with JSON's escapes, without quotes.
    void JsonEscaped(std::string_view utf8);

    // Where the unit about to be written starts.
    size_t Mark() const { return m_size; }
    // The unit begun at `mark` is complete: keeps it and returns true while the file's output
    // fits its limit; otherwise takes it back, marks the file cut and returns false.
    bool Keep(size_t mark);
    bool Cut() const { return m_cut; }
    uint64_t FileLimit() const { return m_limit; }
    // Bytes of the current file's output so far.
    uint64_t FileBytes() const { return m_flushed + m_size - m_fileStart; }

    // Called after every `bytes` written out (in whole blocks).
    void AfterEvery(uint64_t bytes, void (*hook)())
    {
        m_hookEvery = bytes;
        m_hook = hook;
    }

    // Writes out what is buffered; false once a write has failed.
    bool Flush();
    bool Failed() const { return m_failed; }

private:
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
    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
    uint64_t m_flushed = 0;    // bytes written out in all
    uint64_t m_fileStart = 0;  // where the current file began, in all bytes
    uint64_t m_limit = 0;      // as given; 0: none
    uint64_t m_fileLimit = 0;  // what the units may fill: the limit less what closes the output
    bool m_cut = false;
    void (*m_hook)() = nullptr;
    uint64_t m_hookEvery = 0;
    uint64_t m_nextHook = 0;
    bool m_failed = false;
    std::string m_converted;  // scratch for text that is not ASCII
};
