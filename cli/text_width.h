// SPDX-License-Identifier: GPL-3.0-or-later
// The width of a UTF-8 text in a terminal, for aligning columns.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string_view>

namespace morvanel {

// The code points of a UTF-8 text: its width in a terminal, since every
// accented letter of the program's texts is one precomposed character.
inline std::size_t TextWidth(std::string_view text)
{
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xc0) != 0x80; }));
}

} // namespace morvanel
