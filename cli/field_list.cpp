// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the list of columns of --champs.
#include "cli/field_list.h"

#include "calc/number_reading.h"
#include "cli/quoted_text.h"

#include <algorithm>

namespace morvanel {

namespace {

std::string NamesText(std::span<const std::string_view> names)
{
    std::string text;
    for (const std::string_view name : names)
        text.append(text.empty() ? "" : ", ").append(name);
    return text;
}

} // namespace

std::variant<std::vector<std::size_t>, std::string> ReadFieldList(
    std::string_view list, std::span<const std::string_view> names)
{
    std::vector<std::size_t> asked;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        const std::string_view name = TrimBlanks(list.substr(start, end - start));
        start = end + 1;
        if (name.empty() && end == list.size() && asked.empty())
            break;
        const auto found = std::ranges::find(names, name);
        if (found == names.end())
            return (name.empty() ? std::string("un nom de champ est vide")
                                 : "le champ " + Quoted(name) + " n'existe pas")
                + " ; champs possibles : " + NamesText(names);
        const auto place = static_cast<std::size_t>(found - names.begin());
        if (std::ranges::find(asked, place) != asked.end())
            return "le champ " + Quoted(name) + " est demandé deux fois";
        asked.push_back(place);
    }
    if (asked.empty())
        return std::string("la liste des champs est vide ; champs possibles : ") + NamesText(names);
    return asked;
}

} // namespace morvanel
