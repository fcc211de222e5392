// The About window's eight lines of outline text, each at its place in client coordinates.
#pragma once

struct AboutTextLine {
    int x;
    int y;
    const char* text;
};

constexpr int kAboutLineCount = 8;
extern const AboutTextLine kAboutText[kAboutLineCount];
