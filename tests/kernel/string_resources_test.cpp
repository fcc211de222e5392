// LoadStringA over the program's string table: a string cut to the buffer and always
// terminated, the bytes copied counted; none for an id the table lacks.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/resources.h"
#include "platform/win32/user.h"

TEST(StringResources, LoadStringCopiesWhatFitsAndTerminatesIt)
{
    constexpr UINT kId = 0x7F01;
    RegisterStringResource(int(kId), "Korvane");
    const struct {
        int size;
        int copied;
        const char* text;
    } cases[] = {
        {64, 7, "Korvane"},
        {8, 7, "Korvane"},
        {4, 3, "Kor"},
        {1, 0, ""},
    };
    for (const auto& c : cases) {
        std::string buffer(64, 'x');
        EXPECT_EQ(LoadStringA(nullptr, kId, buffer.data(), c.size), c.copied) << c.size;
        EXPECT_STREQ(buffer.c_str(), c.text) << c.size;
    }
    char untouched[4] = "abc";
    EXPECT_EQ(LoadStringA(nullptr, kId + 1, untouched, sizeof(untouched)), 0) << "no such string";
    EXPECT_STREQ(untouched, "abc");
}
