// Thread identity and the millisecond tick count.
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

#include "platform/win32/kernel.h"

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

DWORD GetTickCount()
{
    // Milliseconds since the system started, suspended time included, wrapping at 2^32.
    timespec ts{};
    clock_gettime(CLOCK_BOOTTIME, &ts);
    return static_cast<DWORD>(uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u);
}
