// The one bounds check every reader of untrusted bytes relies on: offsets and lengths near
// the ends of 64-bit arithmetic must never wrap into a pointer.
#include <gtest/gtest.h>

#include <cstdint>

#include "platform/win32/byteview.h"

using kv::ByteView;

TEST(ByteView, HoldsOnlyWhatLiesInsideWhateverTheArithmetic)
{
    const BYTE bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const ByteView view(bytes, sizeof bytes);
    const struct {
        uint64_t offset, length;
        bool held;
    } cases[] = {
        {0, 8, true},           {8, 0, true},           {7, 1, true},       {7, 2, false},
        {9, 0, false},          {0, 9, false},          {1, UINT64_MAX, false},
        {UINT64_MAX, 1, false}, {UINT64_MAX, 0, false}, {UINT64_MAX - 3, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(view.Holds(c.offset, c.length), c.held) << c.offset << "+" << c.length;
        EXPECT_EQ(view.Span(c.offset, c.length) != nullptr, c.held) << c.offset << "+" << c.length;
    }
    // A null base holds nothing, whatever size it is given.
    EXPECT_FALSE(ByteView(nullptr, 100).Holds(0, 1));
    EXPECT_TRUE(ByteView().Holds(0, 0));
}

TEST(ByteView, ReadsLittleEndianValuesAndLeavesTheOutputAloneOutside)
{
    const BYTE bytes[6] = {0x4D, 0x5A, 0x78, 0x56, 0x34, 0x12};
    const ByteView view(bytes, sizeof bytes);
    WORD word = 0;
    DWORD dword = 0xDEADBEEF;
    EXPECT_TRUE(view.ReadWord(0, word));
    EXPECT_EQ(word, 0x5A4D);
    EXPECT_TRUE(view.ReadDword(2, dword));
    EXPECT_EQ(dword, 0x12345678u);
    dword = 0xDEADBEEF;
    EXPECT_FALSE(view.ReadDword(3, dword));
    EXPECT_EQ(dword, 0xDEADBEEFu);
    EXPECT_EQ(view.Get<DWORD>(3), 0u);  // zero outside
    EXPECT_EQ(view.Get<uint8_t>(5), 0x12);
}

TEST(ByteView, SubViewsAndStringsStopAtTheEnd)
{
    const BYTE bytes[10] = {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g', 'h', 'i'};
    const ByteView view(bytes, sizeof bytes);
    EXPECT_EQ(view.StringLength(0), 2u);
    EXPECT_EQ(view.StringLength(3), 7u);     // no zero: cut at the end
    EXPECT_EQ(view.StringLength(3, 4), 4u);  // cut at the limit
    EXPECT_EQ(view.StringLength(10), 0u);
    EXPECT_EQ(view.StringLength(UINT64_MAX), 0u);

    const ByteView sub = view.Sub(3, 4);
    EXPECT_EQ(sub.Size(), 4u);
    EXPECT_EQ(sub.StringLength(0), 4u);  // the sub-view's end, not the bytes after it
    EXPECT_EQ(sub.Get<BYTE>(4), 0);
    EXPECT_EQ(view.Sub(8, 3).Size(), 0u);  // not inside: empty
    EXPECT_EQ(view.Sub(8, 3).Base(), nullptr);
}

TEST(ByteView, FindsTheFirstSectionThatHoldsAndStopsWhereTheTableLeaves)
{
    IMAGE_SECTION_HEADER table[3] = {};
    table[0].VirtualAddress = 0x1000;
    table[1].VirtualAddress = 0x2000;
    table[2].VirtualAddress = 0x2000;
    table[2].Characteristics = 7;
    const auto at = [](DWORD va) { return [va](const IMAGE_SECTION_HEADER& h) { return h.VirtualAddress == va; }; };
    const ByteView whole(table, sizeof table);
    ASSERT_TRUE(kv::FindSection(whole, 0, 3, at(0x2000)));
    EXPECT_EQ(kv::FindSection(whole, 0, 3, at(0x2000))->Characteristics, 0u);  // the first in table order
    EXPECT_FALSE(kv::FindSection(whole, 0, 3, at(0x3000)));
    // The table cut inside its second header: the search ends there.
    const ByteView cut(table, sizeof(IMAGE_SECTION_HEADER) + 20);
    EXPECT_TRUE(kv::FindSection(cut, 0, 3, at(0x1000)));
    EXPECT_FALSE(kv::FindSection(cut, 0, 3, at(0x2000)));
    // A count beyond the table's end is no reason to read past it.
    EXPECT_FALSE(kv::FindSection(whole, 0, 0xFFFF, at(0x4000)));
}
