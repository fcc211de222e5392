// The fuzzers' copy of an input: read-only, its last byte at the end of a page, and inside a
// wide band of inaccessible address space, so that a read of any byte outside it faults (the
// bytes of its first page before it are poisoned for the address sanitizer) and a write to
// it faults too. A missing bounds check shows up at the read that misses it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::fuzz {

class GuardedBuffer {
public:
    // Room for inputs of up to `capacity` bytes; the band reaches `reach` bytes beyond it
    // and before it.
    GuardedBuffer(size_t capacity, uint64_t reach);
    ~GuardedBuffer();
    GuardedBuffer(const GuardedBuffer&) = delete;
    GuardedBuffer& operator=(const GuardedBuffer&) = delete;

    // A copy of the input, valid until the next Hold or Release; nullptr when it is larger
    // than the capacity.
    const uint8_t* Hold(const uint8_t* data, size_t size);
    // Makes the last input inaccessible again.
    void Release();

private:
    uint8_t* m_band = nullptr;
    size_t m_bandSize = 0;
    uint8_t* m_middle = nullptr;  // the pages that may hold an input
    size_t m_capacity = 0;
    uint8_t* m_open = nullptr;  // the pages opened for the current input
    size_t m_openSize = 0;
    size_t m_page = 0;
};

}  // namespace kv::fuzz
