// SPDX-License-Identifier: GPL-3.0-or-later
// The characters of a UTF-8 text, one at a time, and one character written in UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvanel {

// The character that a UTF-8 text begins with and its length in bytes; a
// length of 0 when the text is empty or begins with a byte that starts no
// valid sequence (an overlong form, a surrogate, a code point beyond Unicode,
// a sequence cut short).
struct Utf8Character {
    char32_t code;
    std::size_t size;
};
Utf8Character FirstCharacter(std::string_view text);

// Writes the character at the end of text in UTF-8.
void AppendUtf8(std::string& text, char32_t code);

} // namespace morvanel
