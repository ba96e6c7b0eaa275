// SPDX-License-Identifier: GPL-3.0-or-later
// Folding the case and the accents of the letters of French words.
#include "cli/word_key.h"

#include "calc/number_reading.h"
#include "calc/utf8_text.h"

#include <algorithm>
#include <array>

namespace morvanel {

namespace {

// The accented letters of French, capital and small, and the letter each
// folds to.
struct Folding {
    char32_t letter;
    char plain;
};
constexpr std::array<Folding, 32> foldings{{
    {U'à', 'a'},
    {U'â', 'a'},
    {U'ä', 'a'},
    {U'À', 'a'},
    {U'Â', 'a'},
    {U'Ä', 'a'},
    {U'é', 'e'},
    {U'è', 'e'},
    {U'ê', 'e'},
    {U'ë', 'e'},
    {U'É', 'e'},
    {U'È', 'e'},
    {U'Ê', 'e'},
    {U'Ë', 'e'},
    {U'î', 'i'},
    {U'ï', 'i'},
    {U'Î', 'i'},
    {U'Ï', 'i'},
    {U'ô', 'o'},
    {U'ö', 'o'},
    {U'Ô', 'o'},
    {U'Ö', 'o'},
    {U'ù', 'u'},
    {U'û', 'u'},
    {U'ü', 'u'},
    {U'Ù', 'u'},
    {U'Û', 'u'},
    {U'Ü', 'u'},
    {U'ç', 'c'},
    {U'Ç', 'c'},
    {U'ÿ', 'y'},
    {U'Ÿ', 'y'},
}};

} // namespace

std::string WordKey(std::string_view word)
{
    word = TrimBlanks(word);
    std::string key;
    while (!word.empty()) {
        const Utf8Character character = FirstCharacter(word);
        const std::size_t size = std::max<std::size_t>(character.size, 1);
        const char32_t code = character.code;
        const auto folding = std::ranges::find(foldings, code, &Folding::letter);
        if (character.size == 1 && code >= 'A' && code <= 'Z')
            key += static_cast<char>(code - 'A' + 'a');
        else if (character.size == 1 && (code == ' ' || code == '-'))
            key += '_';
        else if (character.size > 1 && folding != foldings.end())
            key += folding->plain;
        else
            key.append(word.substr(0, size));
        word.remove_prefix(size);
    }
    return key;
}

} // namespace morvanel
