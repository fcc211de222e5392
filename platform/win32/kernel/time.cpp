// The C runtime's 64-bit local time conversion.
#include <cerrno>
#include <ctime>

#include "platform/win32/kernel.h"

namespace {

// 3000-12-31 23:59:59 UTC, the last second the runtime's 64-bit time functions convert.
const __time64_t kLatestTime = 32535215999LL;

void MarkInvalid(struct tm* out)
{
    *out = tm{};
    out->tm_sec = out->tm_min = out->tm_hour = out->tm_mday = out->tm_mon = out->tm_year = -1;
    out->tm_wday = out->tm_yday = out->tm_isdst = -1;
}

}  // namespace

int _localtime64_s(struct tm* out, const __time64_t* time)
{
    if (!out)
        return EINVAL;
    // As the runtime does: a time before 1970 or after the year 3000 is an invalid argument,
    // and every field of the result is -1.
    if (!time || *time < 0 || *time > kLatestTime) {
        MarkInvalid(out);
        return EINVAL;
    }
    // The runtime reads the time zone anew each time; localtime_r alone may keep an old one.
    tzset();
    const time_t t = static_cast<time_t>(*time);
    if (!localtime_r(&t, out)) {
        MarkInvalid(out);
        return EINVAL;
    }
    return 0;
}
