// How much of a text a list view's cell keeps: the common controls show at most this many
// characters of an item or subitem. The list control keeps no more, and the windows' contents
// read no more of a string from the file; both cut it with kv::BytesOfChars (codepage.h).
#pragma once

#include <cstddef>

namespace kv {
constexpr size_t kListCellChars = 259;
}  // namespace kv
