// Writes the bitmaps and the icon of the program's resources into a folder (res/assets):
//   kv_assetgen <folder>
// The files are committed; run this again only to change the pictures.
#include <cstdio>
#include <exception>
#include <string>

#include "assets.h"

using namespace assetgen;

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    try {
        const struct {
            const char* file;
            ButtonFill fill;
            ButtonGlyph glyph;
        } buttons[] = {
            {"close_hot.bmp", ButtonFill::RedOrange, ButtonGlyph::Close},        // 137
            {"close.bmp", ButtonFill::Blue, ButtonGlyph::Close},                 // 138
            {"min_hot.bmp", ButtonFill::OrangeYellow, ButtonGlyph::Minimise},    // 139
            {"min.bmp", ButtonFill::Blue, ButtonGlyph::Minimise},                // 140
            {"restore.bmp", ButtonFill::Blue, ButtonGlyph::Restore},             // 143
            {"maximize.bmp", ButtonFill::Blue, ButtonGlyph::Maximise},           // 144
        };
        for (const auto& b : buttons)
            WriteFile(dir + "/" + b.file, EncodeBmp24(CaptionButton(b.fill, b.glyph)));
        WriteFile(dir + "/about_photo.bmp", EncodeBmp24(NightPhoto()));  // 136
        WriteFile(dir + "/korvane.ico", EncodeIco4({AppIcon(32), AppIcon(16)}));  // 128
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv_assetgen: %s\n", e.what());
        return 1;
    }
    return 0;
}
