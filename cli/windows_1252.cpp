// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page: Latin-1 but for the bytes 0x80 to 0x9F.
#include "cli/windows_1252.h"

#include "calc/utf8_text.h"

#include <algorithm>
#include <array>

namespace morvanel {

namespace {

// The characters of the bytes 0x80 to 0x9F; U+FFFD for the undefined ones.
constexpr std::array<char32_t, 32> high{U'€', U'\ufffd', U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š',
    U'‹', U'Œ', U'\ufffd', U'Ž', U'\ufffd', U'\ufffd', U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™',
    U'š', U'›', U'œ', U'\ufffd', U'ž', U'Ÿ'};

} // namespace

bool IsUtf8(std::string_view text)
{
    // Text is mostly ASCII: only the characters beyond it are decoded.
    for (;;) {
        const auto beyond
            = std::ranges::find_if(text, [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
        text.remove_prefix(static_cast<std::size_t>(beyond - text.begin()));
        if (text.empty())
            return true;
        const Utf8Character character = FirstCharacter(text);
        if (character.size == 0)
            return false;
        text.remove_prefix(character.size);
    }
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        AppendUtf8(converted, byte >= 0x80 && byte < 0xa0 ? high[byte - 0x80] : byte);
    }
    return converted;
}

} // namespace morvanel
