// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page: Latin-1 but for the bytes 0x80 to 0x9F, read
// and written.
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

constexpr char noBreakSpace = '\xa0';
constexpr std::array<char32_t, 4> spaces{U'\u2007', U'\u2009', U'\u202f', U'\u00a0'};

// The byte of a character in the code page, or "?".
char Windows1252Byte(char32_t code)
{
    if (code < 0x80 || (code >= 0xa0 && code <= 0xff))
        return static_cast<char>(code);
    if (std::ranges::find(spaces, code) != spaces.end())
        return noBreakSpace;
    const auto in = std::ranges::find(high, code);
    if (code != U'\ufffd' && in != high.end())
        return static_cast<char>(0x80 + (in - high.begin()));
    return '?';
}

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

std::string Utf8ToWindows1252(std::string_view text)
{
    std::string converted;
    converted.reserve(text.size());
    while (!text.empty()) {
        if (static_cast<unsigned char>(text.front()) < 0x80) {
            converted += text.front();
            text.remove_prefix(1);
            continue;
        }
        const Utf8Character character = FirstCharacter(text);
        converted += character.size == 0 ? '?' : Windows1252Byte(character.code);
        text.remove_prefix(std::max<std::size_t>(character.size, 1));
    }
    return converted;
}

} // namespace morvanel
