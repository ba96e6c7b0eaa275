// SPDX-License-Identifier: GPL-3.0-or-later
// The characters that a terminal would act on or not show: what a message
// escapes when it quotes input.
#pragma once

#include <algorithm>
#include <array>

namespace morvanel {

struct CharacterRange {
    char32_t first;
    char32_t last;
};

// The C0 and C1 controls and DEL, the line and paragraph separators, the
// interlinear annotations, and Unicode's default-ignorable code points
// (Default_Ignorable_Code_Point of DerivedCoreProperties.txt), among which
// every bidi control (Bidi_Control: U+061C, U+200E-200F, U+202A-202E,
// U+2066-2069). In order.
inline constexpr std::array<CharacterRange, 19> hiddenCharacters{{
    {0x0000, 0x001f},
    {0x007f, 0x009f},
    {0x00ad, 0x00ad},
    {0x034f, 0x034f},
    {0x061c, 0x061c},
    {0x115f, 0x1160},
    {0x17b4, 0x17b5},
    {0x180b, 0x180f},
    {0x200b, 0x200f},
    {0x2028, 0x202e},
    {0x2060, 0x206f},
    {0x3164, 0x3164},
    {0xfe00, 0xfe0f},
    {0xfeff, 0xfeff},
    {0xffa0, 0xffa0},
    {0xfff0, 0xfffb},
    {0x1bca0, 0x1bca3},
    {0x1d173, 0x1d17a},
    {0xe0000, 0xe0fff},
}};

inline bool IsHiddenCharacter(char32_t code)
{
    const auto range = std::ranges::lower_bound(hiddenCharacters, code, {}, &CharacterRange::last);
    return range != hiddenCharacters.end() && code >= range->first;
}

} // namespace morvanel
