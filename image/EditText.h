// What an edit shows of a text: at most kEditTextLimit characters, an edit control's default
// text limit. A text made for an edit from the file (a string of it, or the version strings
// joined) is never built past that, whatever the file claims, so that neither the window nor
// korvane-dump holds more than the edit could show; both cut it in the same place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr size_t kEditTextLimit = 32767;

// A text built piece by piece in the program's code page and cut at kEditTextLimit
// characters, never inside a double-byte character (a lead byte that ends one piece pairs with
// a trail byte that begins the next, as in the joined text).
class EditTextBuilder {
public:
    // Appends as much of `piece` as the edit still shows; false once the text is full, when
    // no further piece would add anything.
    bool Append(std::string_view piece);
    bool Full() const { return m_chars == kEditTextLimit; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    size_t m_counted = 0;  // bytes of the characters counted; a lead byte at the end waits
    size_t m_chars = 0;
};
