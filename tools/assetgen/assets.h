// The pictures of the program's resources.
#pragma once

#include "raster.h"

namespace assetgen {

enum class ButtonFill { Blue, RedOrange, OrangeYellow };
enum class ButtonGlyph { Close, Minimise, Maximise, Restore };

// A 19 x 19 caption button: rounded square, white inner border, white glyph on a gradient.
Image CaptionButton(ButtonFill fill, ButtonGlyph glyph);

// The application icon at 32 or 16 pixels: a magnifier over a document page.
IconImage AppIcon(int size);

// The About window's 800 x 533 night picture: sky, stars, moon, skyline, light frame.
Image NightPhoto();

}  // namespace assetgen
