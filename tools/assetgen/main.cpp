// Writes the bitmaps and the icon of the program's resources into a folder (res/assets):
//   kv_assetgen <folder>
// The files are committed; run this again only to change the pictures.
// Writes the program's icon for the desktop's hicolor theme, <folder>/NxN/apps/korvane.png:
//   kv_assetgen --hicolor <folder>
// These are made at build time, from the same pictures as the icon resource.
#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "assets.h"

using namespace assetgen;

namespace {

// The sizes the desktop asks for, each from the icon resource's 16 or 32 pixel picture,
// drawn for that size, or enlarged by a whole factor as pixel art.
void WriteHicolorIcons(const std::string& dir)
{
    const struct {
        int size, picture;
    } sizes[] = {{16, 16}, {32, 32}, {48, 16}, {128, 32}, {256, 32}};
    ::mkdir(dir.c_str(), 0755);
    for (const auto& s : sizes) {
        std::string folder = dir;
        for (const std::string& part : {std::to_string(s.size) + "x" + std::to_string(s.size), std::string("apps")}) {
            folder += "/" + part;
            ::mkdir(folder.c_str(), 0755);
        }
        WriteFile(folder + "/korvane.png", EncodePng(AppIcon(s.picture), s.size / s.picture));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool hicolor = argc == 3 && std::strcmp(argv[1], "--hicolor") == 0;
    if (argc != 2 && !hicolor) {
        std::fprintf(stderr, "usage: %s <output folder>\n       %s --hicolor <output folder>\n", argv[0], argv[0]);
        return 2;
    }
    const std::string dir = argv[argc - 1];
    try {
        if (hicolor) {
            WriteHicolorIcons(dir);
            return 0;
        }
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
