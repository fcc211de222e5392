// Bounds-checked reads of the loaded file's mapped view. Every read of the inspected file
// goes through here: positions are file offsets, checked against the file's size in 64-bit
// arithmetic before any pointer is formed, so a structure that does not lie wholly inside the
// file is never dereferenced.
#pragma once

#include <cstdint>

#include "platform/mfc/cstring.h"
#include "platform/win32/wintypes.h"

class FileView {
public:
    FileView() = default;
    FileView(const void* base, uint64_t size) : m_base(static_cast<const BYTE*>(base)), m_size(base ? size : 0) {}

    const BYTE* Base() const { return m_base; }
    uint64_t Size() const { return m_size; }

    // Whether [offset, offset + length) lies inside the file.
    bool Holds(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    // The structure at `offset`, or nullptr when it does not lie wholly inside the file.
    template <class T>
    const T* At(uint64_t offset) const
    {
        return Holds(offset, sizeof(T)) ? reinterpret_cast<const T*>(m_base + offset) : nullptr;
    }

    // Little-endian values; false (and `out` untouched) when they do not lie inside the file.
    bool ReadWord(uint64_t offset, WORD& out) const;
    bool ReadDword(uint64_t offset, DWORD& out) const;
    // A field of 1, 2 or 4 bytes, widened.
    bool ReadField(uint64_t offset, int width, DWORD& out) const;

    // The bytes at `offset` up to the first zero byte, cut at the end of the file; empty
    // when `offset` is at or beyond the end. `limit` caps the length (section names).
    CString StringAt(uint64_t offset, uint64_t limit = UINT64_MAX) const;

    // The file offset of a pointer into the view (the image state's members are pointers).
    uint64_t OffsetOf(const void* p) const { return static_cast<uint64_t>(static_cast<const BYTE*>(p) - m_base); }

private:
    const BYTE* m_base = nullptr;
    uint64_t m_size = 0;
};

// The view that the image state refers to: base and size of the loaded file. Empty (size 0)
// when no file is loaded.
const FileView& LoadedView();
// Hands the image state a new view; the view it referred to before is unmapped, since
// nothing reads it again. An empty view releases the current one.
void ReplaceLoadedView(const FileView& view);

// The section-relative conversion: the file offset of an RVA taken to lie in the section with
// this VirtualAddress and PointerToRawData, modulo 2^32.
inline DWORD SectionRelativeOffset(DWORD rva, DWORD sectionVA, DWORD sectionRaw) { return rva - sectionVA + sectionRaw; }
