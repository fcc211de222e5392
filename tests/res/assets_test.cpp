// The bitmaps and the icon built into the program, read back from their file headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/resources.h"
#include "res/resource.h"

namespace {

uint32_t U16(const unsigned char* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const unsigned char* p) { return U16(p) | (U16(p + 2) << 16); }

struct Rgb {
    int r, g, b;
};

// A 24-bit bottom-up .bmp whose headers have been checked.
struct Bmp {
    BinaryResource res;
    int width = 0, height = 0;

    Rgb at(int x, int y) const  // y counts from the top
    {
        const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
        const unsigned char* p = res.data + U32(res.data + 10) + (height - 1 - y) * stride + x * 3;
        return Rgb{p[2], p[1], p[0]};
    }
};

Bmp LoadBmp(int id)
{
    Bmp bmp{FindBitmapResource(id)};
    const BinaryResource& r = bmp.res;
    EXPECT_NE(r.data, nullptr) << "bitmap " << id << " is not registered";
    if (!r.data || r.size < 54)
        return bmp;
    const unsigned char* d = r.data;
    const int32_t width = int32_t(U32(d + 18)), height = int32_t(U32(d + 22));  // positive: bottom-up
    const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
    const bool valid = d[0] == 'B' && d[1] == 'M' && U32(d + 2) == r.size && U32(d + 14) == 40 &&  // BITMAPINFOHEADER
                       U16(d + 26) == 1 && U16(d + 28) == 24 && U32(d + 30) == 0 &&              // BI_RGB
                       width > 0 && height > 0 && U32(d + 10) + stride * size_t(height) <= r.size;
    EXPECT_TRUE(valid) << "bitmap " << id << " is not a 24-bit bitmap file";
    if (valid) {
        bmp.width = width;
        bmp.height = height;
    }
    return bmp;
}

bool White(Rgb c) { return c.r >= 230 && c.g >= 230 && c.b >= 230; }

TEST(ResourcesAssets, BitmapsHaveTheirSizes)
{
    const struct {
        int id, width, height;
    } cases[] = {{IDB_ABOUT_PHOTO, 800, 533}, {IDB_CLOSE_HOT, 19, 19}, {IDB_CLOSE, 19, 19}, {IDB_MIN_HOT, 19, 19},
                 {IDB_MIN, 19, 19},           {IDB_RESTORE, 19, 19},  {IDB_MAXIMIZE, 19, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Bmp bmp = LoadBmp(c.id);
        EXPECT_EQ(bmp.width, c.width);
        EXPECT_EQ(bmp.height, c.height);
    }
}

// Light-blue corners that melt into the caption blue (0, 100, 255), a white border inside the
// edge, and a fill whose colour tells normal from hot.
TEST(ResourcesAssets, CaptionButtonsLookAsDescribed)
{
    enum Fill { Blue, RedOrange, OrangeYellow };
    const struct {
        int id;
        Fill fill;
    } cases[] = {{IDB_CLOSE_HOT, RedOrange}, {IDB_CLOSE, Blue},   {IDB_MIN_HOT, OrangeYellow},
                 {IDB_MIN, Blue},            {IDB_RESTORE, Blue}, {IDB_MAXIMIZE, Blue}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        const Bmp bmp = LoadBmp(c.id);
        ASSERT_EQ(bmp.width, 19);
        for (const Rgb corner : {bmp.at(0, 0), bmp.at(18, 0), bmp.at(0, 18), bmp.at(18, 18)}) {
            EXPECT_LT(corner.r, 100);
            EXPECT_GT(corner.b, 200);
            EXPECT_GT(corner.b, corner.g);
        }
        EXPECT_TRUE(White(bmp.at(9, 1)));  // the border, top middle
        EXPECT_TRUE(White(bmp.at(1, 9)));  // left middle
        const Rgb fill = bmp.at(3, 9);     // clear of every glyph
        switch (c.fill) {
        case Blue:
            EXPECT_GT(fill.b, fill.r + 80);
            break;
        case RedOrange:
            EXPECT_GT(fill.r, 180);
            EXPECT_GT(fill.r, fill.g + 60);
            EXPECT_LT(fill.b, 130);
            break;
        case OrangeYellow:
            EXPECT_GT(fill.r, 200);
            EXPECT_GT(fill.g, 130);
            EXPECT_LT(fill.b, 120);
            break;
        }
    }
    // The X crosses in the middle; the minimise bar sits low, not in the middle.
    EXPECT_TRUE(White(LoadBmp(IDB_CLOSE).at(9, 9)));
    EXPECT_TRUE(White(LoadBmp(IDB_CLOSE_HOT).at(9, 9)));
    EXPECT_FALSE(White(LoadBmp(IDB_MIN).at(9, 9)));
    EXPECT_TRUE(White(LoadBmp(IDB_MIN).at(8, 12)));
}

TEST(ResourcesAssets, AboutPhotoIsDarkWithALightBorder)
{
    const Bmp bmp = LoadBmp(IDB_ABOUT_PHOTO);
    ASSERT_EQ(bmp.width, 800);
    double sum = 0;
    int n = 0;
    for (int y = 20; y < bmp.height - 20; y += 3)
        for (int x = 20; x < bmp.width - 20; x += 3, ++n) {
            const Rgb c = bmp.at(x, y);
            sum += 0.299 * c.r + 0.587 * c.g + 0.114 * c.b;
        }
    EXPECT_LT(sum / n, 60);
    for (const Rgb edge : {bmp.at(2, 2), bmp.at(797, 266), bmp.at(400, 530)})
        EXPECT_GT(edge.r + edge.g + edge.b, 600);
}

TEST(ResourcesAssets, IconHas32And16PixelImagesOf16Colours)
{
    const BinaryResource ico = FindIconResource(IDR_MAINFRAME);
    ASSERT_NE(ico.data, nullptr);
    ASSERT_GE(ico.size, 6u);
    const unsigned char* d = ico.data;
    EXPECT_EQ(U16(d), 0u);
    EXPECT_EQ(U16(d + 2), 1u);  // an icon, not a cursor
    const uint32_t count = U16(d + 4);
    ASSERT_LE(6 + 16 * size_t(count), ico.size);

    bool found32 = false, found16 = false;
    for (uint32_t i = 0; i < count; ++i) {
        const unsigned char* entry = d + 6 + 16 * i;
        const int size = entry[0];
        const uint32_t bytes = U32(entry + 8), offset = U32(entry + 12);
        SCOPED_TRACE(size);
        ASSERT_LE(size_t(offset) + bytes, ico.size);
        EXPECT_EQ(entry[1], size);
        EXPECT_EQ(entry[2], 16);
        const unsigned char* image = d + offset;
        ASSERT_GE(bytes, 40u + 64);
        EXPECT_EQ(U32(image), 40u);
        EXPECT_EQ(int(U32(image + 4)), size);
        EXPECT_EQ(int(U32(image + 8)), 2 * size);  // the colour image and its AND mask
        EXPECT_EQ(U16(image + 14), 4u);
        const size_t xorBytes = size_t(size) * size / 2, andBytes = size_t(size) * 4;  // rows padded to 4 bytes
        EXPECT_EQ(bytes, 40 + 64 + xorBytes + andBytes);

        // The mask leaves a shape: some pixels are transparent, the centre is not.
        const unsigned char* mask = image + 40 + 64 + xorBytes;
        int transparent = 0;
        for (size_t b = 0; b < andBytes; ++b)
            for (int bit = 0; bit < 8; ++bit)
                transparent += (mask[b] >> bit) & 1;
        EXPECT_GT(transparent, 0);
        const int row = size / 2, col = size / 2;  // bottom-up rows of 4 bytes
        EXPECT_EQ((mask[row * 4 + col / 8] >> (7 - col % 8)) & 1, 0);
        found32 |= size == 32;
        found16 |= size == 16;
    }
    EXPECT_TRUE(found32);
    EXPECT_TRUE(found16);
}

}  // namespace
