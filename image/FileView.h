// Reads of the loaded file's mapped view. Every read of the inspected file goes through here:
// positions are file offsets, checked against the file's size by the byte view before any
// pointer is formed, so a structure that does not lie wholly inside the file is never read.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/mfc/cstring.h"
#include "platform/win32/byteview.h"
#include "platform/win32/codepage.h"

class FileView : public kv::ByteView {
public:
    using ByteView::ByteView;

    // A field of 1, 2 or 4 bytes, widened; false (and `out` untouched) outside the file.
    bool ReadField(uint64_t offset, int width, DWORD& out) const;

    // The bytes at `offset` up to the first zero byte, cut at the end of the file and after
    // `limit` bytes (section names, list cells), in place, not copied: valid while the view
    // is mapped. Empty when `offset` is at or beyond the end.
    std::string_view TextAt(uint64_t offset, uint64_t limit = UINT64_MAX) const
    {
        uint64_t length = StringLength(offset, limit < kLongScan ? limit : kLongScan);
        if (length == kLongScan && limit > kLongScan)
            length = LongStringLength(offset, limit);
        return std::string_view(reinterpret_cast<const char*>(Base()) + (offset < Size() ? offset : 0),
                                static_cast<size_t>(length));
    }
    // Called after every kLongScan bytes that TextAt has looked through for a string's end:
    // korvane-dump lets go of the pages read so far, so that a string as long as the file
    // does not keep the file resident (the windows cut their strings far shorter).
    static void AfterLongScans(void (*hook)()) { s_afterLongScan = hook; }
    static const uint64_t kLongScan = uint64_t(256) << 10;
    // The string at `offset` as TextAt reads it, cut after `chars` characters of the code page
    // (a list cell's), never inside a double-byte character.
    std::string_view CharsAt(uint64_t offset, uint64_t chars) const
    {
        const std::string_view text = TextAt(offset, chars < UINT64_MAX / 2 ? 2 * chars : UINT64_MAX);
        return text.substr(0, kv::BytesOfChars(text, chars < SIZE_MAX ? static_cast<size_t>(chars) : SIZE_MAX));
    }
    // The string at `offset` as an edit shows it: cut at what the edit shows (image/EditText.h),
    // so that no more of it is read or copied.
    CString EditTextAt(uint64_t offset) const;

private:
    uint64_t LongStringLength(uint64_t offset, uint64_t limit) const;
    static void (*s_afterLongScan)();
};

// The section-relative conversion: the file offset of an RVA taken to lie in the section with
// this VirtualAddress and PointerToRawData, modulo 2^32.
inline DWORD SectionRelativeOffset(DWORD rva, DWORD sectionVA, DWORD sectionRaw) { return rva - sectionVA + sectionRaw; }
