// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page: Latin-1 but for the bytes 0x80 to 0x9F, read
// and written.
#include "cli/windows_1252.h"

#include "calc/utf8_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace morvanel {

namespace {

// The characters of the bytes 0x80 to 0x9F; U+FFFD for the undefined ones.
constexpr std::array<char32_t, 32> high{U'€', U'\ufffd', U'‚', U'ƒ', U'„', U'…', U'†', U'‡', U'ˆ', U'‰', U'Š',
    U'‹', U'Œ', U'\ufffd', U'Ž', U'\ufffd', U'\ufffd', U'‘', U'’', U'“', U'”', U'•', U'–', U'—', U'˜', U'™',
    U'š', U'›', U'œ', U'\ufffd', U'ž', U'Ÿ'};

// Where the first byte beyond ASCII is, or the text's size: eight bytes at a
// time, whose high bits say whether one of them is beyond.
std::size_t AsciiPrefix(std::string_view text)
{
    constexpr std::uint64_t highBits = 0x8080'8080'8080'8080;
    std::size_t at = 0;
    for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
        std::memcpy(&word, text.data() + at, sizeof word);
        if ((word & highBits) != 0)
            break;
    }
    while (at < text.size() && static_cast<unsigned char>(text[at]) < 0x80)
        ++at;
    return at;
}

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
        text.remove_prefix(AsciiPrefix(text));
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
