// SPDX-License-Identifier: GPL-3.0-or-later
// The promises of the program's texts, shared by the fuzz targets. A broken
// promise stops the run like a crash, so that libFuzzer keeps the input.
#pragma once

#include "calc/utf8_text.h"
#include "cli/hidden_characters.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace morvanel::fuzz {

inline void Require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

// "inf", "nan" or "infinity" in any case as a word of its own: what a double
// written without care would show. Words of the program's French texts that
// merely begin so ("infime", "inférieure") do not count; bytes beyond ASCII
// are letters of a word.
inline bool NamesInfOrNan(std::string_view text)
{
    const auto isLetter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    };
    for (auto start = text.begin(); start != text.end();) {
        start = std::find_if(start, text.end(), isLetter);
        const auto end = std::find_if_not(start, text.end(), isLetter);
        std::string word(start, end);
        std::ranges::transform(
            word, word.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; });
        if (word == "inf" || word == "nan" || word == "infinity")
            return true;
        start = end;
    }
    return false;
}

inline bool AllDigits(std::string_view text)
{
    return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

// A text written after a pattern: an optional "-" in front, the digits of the
// whole part, then, when decimals are left, the separator and as many decimals
// as the pattern requires at least and allows at most, the optional ones never
// ending with a 0. The whole part has no leading 0, and is left out when it is 0
// and the pattern's whole part has no "0".
inline void RequireFigure(std::string_view text, std::string_view pattern, std::string_view separator)
{
    const std::size_t point = std::min(pattern.find('.'), pattern.size());
    const std::string_view wholePattern = pattern.substr(0, point);
    const std::string_view decimalPattern = pattern.substr(std::min(point + 1, pattern.size()));
    const auto required = static_cast<std::size_t>(std::ranges::count(decimalPattern, '0'));

    Require(!NamesInfOrNan(text));
    std::string_view rest = text;
    if (rest.starts_with('-'))
        rest.remove_prefix(1);
    const std::size_t at = rest.find(separator);
    const std::string_view whole = rest.substr(0, at);
    const std::string_view decimals = at == std::string_view::npos ? "" : rest.substr(at + separator.size());

    Require(AllDigits(whole) && AllDigits(decimals));
    if (at == std::string_view::npos)
        Require(required == 0);
    else
        Require(!decimals.empty() && decimals.size() >= required && decimals.size() <= decimalPattern.size());
    if (decimals.size() > required)
        Require(!decimals.ends_with('0'));
    Require(!whole.empty() || !decimals.empty());
    Require(whole.size() <= 1 || !whole.starts_with('0'));
    if (wholePattern.find('0') == std::string_view::npos)
        Require(whole != "0");
    else
        Require(!whole.empty());
}

// A message for a terminal: valid UTF-8, none of the characters that a
// terminal would act on or not show (controls, invisible and direction
// marks), at most maxBytes long.
inline void RequireTerminalSafe(std::string_view message, std::size_t maxBytes)
{
    Require(message.size() <= maxBytes);
    while (!message.empty()) {
        const Utf8Character character = FirstCharacter(message);
        Require(character.size > 0);
        const char32_t code = character.code;
        Require(!IsHiddenCharacter(code));
        message.remove_prefix(character.size);
    }
}

} // namespace morvanel::fuzz
