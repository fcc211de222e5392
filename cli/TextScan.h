// Looking at a text eight bytes at a time for the bytes a form of korvane-dump's output must
// escape or convert, so that the common text, plain ASCII, is copied as it is.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

namespace text_scan {

inline constexpr uint64_t kOnes = 0x0101010101010101ULL;
inline constexpr uint64_t kHighs = 0x8080808080808080ULL;

inline uint64_t Load8(const char* p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// Eight bytes at a time: whether any of them is outside ASCII, or, for JSON, also a control
// character, a quote or a backslash (bytes known below 0x80 when the high bits are clear).
inline bool AnyHigh(uint64_t w) { return (w & kHighs) != 0; }
inline bool AnyJsonSpecial(uint64_t w)
{
    const uint64_t control = (w - 0x20 * kOnes) & ~w;
    const uint64_t quote = ((w ^ ('"' * kOnes)) - kOnes) & ~(w ^ ('"' * kOnes));
    const uint64_t backslash = ((w ^ ('\\' * kOnes)) - kOnes) & ~(w ^ ('\\' * kOnes));
    return ((control | quote | backslash | w) & kHighs) != 0;
}

// For the text form's escapes: a control character, DEL, a backslash, or a byte outside
// ASCII (which may begin a C1 control once converted).
inline bool AnyTextSpecial(uint64_t w)
{
    const uint64_t control = (w - 0x20 * kOnes) & ~w;
    const uint64_t del = ((w ^ (0x7F * kOnes)) - kOnes) & ~(w ^ (0x7F * kOnes));
    const uint64_t backslash = ((w ^ ('\\' * kOnes)) - kOnes) & ~(w ^ ('\\' * kOnes));
    return ((control | del | backslash | w) & kHighs) != 0;
}

// Whether no byte of `s` is special to a form (Special: AnyTextSpecial or AnyJsonSpecial),
// eight bytes at a time, the last eight overlapping those before; a text shorter than eight
// bytes is looked at beside a harmless letter.
template <bool (*Special)(uint64_t)>
[[gnu::always_inline]] inline bool NothingSpecial(std::string_view s)
{
    if (s.size() < 8) {
        char word[8] = {'A', 'A', 'A', 'A', 'A', 'A', 'A', 'A'};
        if (!s.empty())
            std::memcpy(word, s.data(), s.size());
        return !Special(Load8(word));
    }
    for (size_t i = 0; i + 8 < s.size(); i += 8) {
        if (Special(Load8(s.data() + i)))
            return false;
    }
    return !Special(Load8(s.data() + s.size() - 8));
}

}  // namespace text_scan
