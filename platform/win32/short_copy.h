// Copying a few bytes. Most of what the dump writes and a list stores comes in pieces of a few
// bytes (a cell, a key, a separator): those are copied in two overlapping words, not by a call
// of memcpy. Reads stay within the piece, which may end where the mapped file ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace kv {

inline void CopyShort(char* to, const char* from, size_t n)
{
    if (n >= 8 && n <= 16) {
        uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + n - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + n - 8, &tail, 8);
    } else if (n >= 4 && n < 8) {
        uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + n - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + n - 4, &tail, 4);
    } else if (n != 0) {
        std::memcpy(to, from, n);
    }
}

}  // namespace kv
