// SPDX-License-Identifier: GPL-3.0-or-later
// Input quoted in a message, safe for a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvanel {

// Characters of the input shown in a message, at most; a longer text ends in "…".
inline constexpr std::size_t quotedLength = 60;

// The text between « and », as a message quotes it: the characters that a
// terminal would act on or hide (control characters, NUL, the invisible and
// direction marks) and the bytes that are not UTF-8 made visible as escapes
// (\x1b, \u202e), and what goes beyond quotedLength characters cut off.
std::string Quoted(std::string_view text);

} // namespace morvanel
