// SPDX-License-Identifier: GPL-3.0-or-later
// The columns asked for by --champs: names separated by commas.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace morvanel {

// The places among names of the names that list gives, separated by commas,
// blanks around them ignored, in the order given: « taux_periode »,
// « capital, taeg, cout_credit ». A French message when the list is empty,
// names a column that is not among names, or names one twice.
std::variant<std::vector<std::size_t>, std::string> ReadFieldList(
    std::string_view list, std::span<const std::string_view> names);

} // namespace morvanel
