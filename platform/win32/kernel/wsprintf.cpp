// wsprintfA: printf-style formatting into a caller's buffer, which the function assumes to
// hold 1024 bytes, as the Windows function documents.
#include <cstdarg>
#include <cstdio>

#include "platform/win32/kernel.h"

int wsprintfA(LPSTR buffer, LPCSTR fmt, ...)
{
    const int kLargestOutput = 1024;
    if (!buffer || !fmt)
        return 0;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(buffer, kLargestOutput, fmt, args);
    va_end(args);
    if (n < 0) {
        buffer[0] = '\0';
        return 0;
    }
    // The count of characters stored, without the terminating zero.
    return n < kLargestOutput ? n : kLargestOutput - 1;
}
