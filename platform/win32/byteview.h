// A bounds-checked view of untrusted bytes (a mapped file, a resource, a bitmap): every read
// names an offset and a length, checked against the size in 64-bit arithmetic before any
// pointer is formed, so nothing outside the bytes is ever read. Readers of particular formats
// build their own layouts and quirks on top of it.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <type_traits>

#include "platform/win32/pe.h"
#include "platform/win32/wintypes.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "on-disk layouts are read in host order");

namespace kv {

class ByteView {
public:
    ByteView() = default;
    ByteView(const void* data, uint64_t size) : m_data(static_cast<const BYTE*>(data)), m_size(data ? size : 0) {}

    const BYTE* Base() const { return m_data; }
    uint64_t Size() const { return m_size; }

    // Whether [offset, offset + length) lies inside the bytes.
    bool Holds(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    // The `length` bytes at `offset`, or nullptr when they do not lie wholly inside.
    const BYTE* Span(uint64_t offset, uint64_t length) const { return Holds(offset, length) ? m_data + offset : nullptr; }
    // The bytes [offset, offset + length) as a view of their own; empty when they do not lie inside.
    ByteView Sub(uint64_t offset, uint64_t length) const { return ByteView(Span(offset, length), length); }

    // The structure at `offset` in its on-disk (packed) layout, or nullptr when it does not
    // lie wholly inside.
    template <class T>
    const T* At(uint64_t offset) const
    {
        static_assert(alignof(T) == 1, "only packed layouts can lie at any offset");
        return reinterpret_cast<const T*>(Span(offset, sizeof(T)));
    }

    // A copy of the value at `offset`; false (and `out` untouched) when it does not lie inside.
    template <class T>
    bool Read(uint64_t offset, T& out) const
    {
        static_assert(std::is_trivially_copyable_v<T>, "a value copied from raw bytes");
        const BYTE* p = Span(offset, sizeof(T));
        if (p)
            std::memcpy(&out, p, sizeof(T));
        return p != nullptr;
    }
    // The value at `offset`, or zero when it does not lie inside.
    template <class T>
    T Get(uint64_t offset) const
    {
        T value{};
        Read(offset, value);
        return value;
    }
    bool ReadWord(uint64_t offset, WORD& out) const { return Read(offset, out); }
    bool ReadDword(uint64_t offset, DWORD& out) const { return Read(offset, out); }

    // The number of bytes at `offset` before the first zero byte, at most `limit`, cut at the
    // end; 0 when `offset` is at or beyond the end.
    uint64_t StringLength(uint64_t offset, uint64_t limit = UINT64_MAX) const
    {
        if (offset >= m_size)
            return 0;
        const uint64_t length = m_size - offset < limit ? m_size - offset : limit;
        const void* zero = std::memchr(m_data + offset, 0, static_cast<size_t>(length));
        return zero ? static_cast<uint64_t>(static_cast<const BYTE*>(zero) - (m_data + offset)) : length;
    }

    // The offset of a pointer into the bytes.
    uint64_t OffsetOf(const void* p) const { return static_cast<uint64_t>(static_cast<const BYTE*>(p) - m_data); }
    // Whether a pointer lies inside the bytes (compared as addresses: it may point anywhere).
    bool Contains(const void* p) const
    {
        return reinterpret_cast<uintptr_t>(p) - reinterpret_cast<uintptr_t>(m_data) < m_size;
    }

private:
    const BYTE* m_data = nullptr;
    uint64_t m_size = 0;
};

// The first of `count` section headers at `table`, in table order, for which `holds` is true;
// none when the table leaves the bytes before one is found. What "holds" means (which sizes
// count, whether sums wrap) is the reader's own.
template <class Holds>
std::optional<IMAGE_SECTION_HEADER> FindSection(const ByteView& bytes, uint64_t table, uint64_t count, Holds holds)
{
    for (uint64_t i = 0; i < count; ++i) {
        IMAGE_SECTION_HEADER section;
        if (!bytes.Read(table + sizeof(IMAGE_SECTION_HEADER) * i, section))
            return std::nullopt;
        if (holds(section))
            return section;
    }
    return std::nullopt;
}

}  // namespace kv
