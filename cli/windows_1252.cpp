// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows-1252 code page: Latin-1 but for the bytes 0x80 to 0x9F.
#include "cli/windows_1252.h"

#include "calc/utf8_text.h"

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

} // namespace morvanel
