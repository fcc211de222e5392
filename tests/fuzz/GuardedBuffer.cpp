/*
 * Reserves one inaccessible stretch of address space and, for each input, opens just enough pages
 * in its middle for a copy that ends where they end. Hold closes the previous input through
 * Release first, so one copy at most is readable and earlier pointers go dead. A refused
 * reservation or protection change in Hold aborts.
 */
#include "tests/fuzz/GuardedBuffer.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace kv::fuzz {

GuardedBuffer::GuardedBuffer(size_t capacity, uint64_t reach) : m_page(static_cast<size_t>(sysconf(_SC_PAGESIZE)))
{
    m_capacity = (capacity + m_page - 1) / m_page * m_page;
    const size_t side = static_cast<size_t>((reach + m_page - 1) / m_page * m_page);
    m_bandSize = side + m_capacity + side;
    // Address space only: no memory is committed for the band.
    void* band = mmap(nullptr, m_bandSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (band == MAP_FAILED)
        std::abort();
    m_band = static_cast<uint8_t*>(band);
    m_middle = m_band + side;
}

GuardedBuffer::~GuardedBuffer()
{
    Release();
    munmap(m_band, m_bandSize);
}

const uint8_t* GuardedBuffer::Hold(const uint8_t* data, size_t size)
{
    Release();
    if (size > m_capacity)
        return nullptr;
    m_openSize = (size + m_page - 1) / m_page * m_page;
    if (m_openSize == 0)
        return m_middle + m_capacity;  // an empty input: nothing readable at all
    m_open = m_middle + m_capacity - m_openSize;
    if (mprotect(m_open, m_openSize, PROT_READ | PROT_WRITE) != 0)
        std::abort();
    // With 4096-byte pages, 5000 bytes open 8192 and the copy starts 3192 bytes in; page
    // protection cannot cover those 3192, so they are poisoned below.
    uint8_t* copy = m_open + m_openSize - size;
    std::memcpy(copy, data, size);
    if (mprotect(m_open, m_openSize, PROT_READ) != 0)
        std::abort();
    ASAN_POISON_MEMORY_REGION(m_open, static_cast<size_t>(copy - m_open));
    return copy;
}

void GuardedBuffer::Release()
{
    if (!m_open)
        return;
    // Done while m_openSize still gives the range, as a later Hold may copy into it.
    ASAN_UNPOISON_MEMORY_REGION(m_open, m_openSize);
    // Fresh zero pages next time, and nothing readable meanwhile.
    mmap(m_open, m_openSize, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED | MAP_NORESERVE, -1, 0);
    m_open = nullptr;
    m_openSize = 0;
}

}  // namespace kv::fuzz
