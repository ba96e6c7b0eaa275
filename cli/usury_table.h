// SPDX-License-Identifier: GPL-3.0-or-later
// The table of usury thresholds read from its CSV file (dist/seuils_usure.csv
// in the sources, share/morvanel/seuils_usure.csv installed), and the French
// message naming the file and the line of what cannot be read.
#pragma once

#include "calc/usury.h"

#include <optional>
#include <string>
#include <string_view>

namespace morvanel {

// The table as read, or the message of the first thing that cannot be.
struct UsuryTableReading {
    std::optional<UsuryTable> table;
    std::string error; // « seuils.csv », ligne 5, colonne relais : …
};

// The columns of the file, in their order: the period's first and last days,
// a threshold for each category in the order of UsuryCategory, the source.
inline constexpr std::array<std::string_view, 11> usuryColumns{"debut", "fin", "conso_3000", "conso_6000",
    "conso_plus_6000", "immo_fixe_moins_10_ans", "immo_fixe_10_20_ans", "immo_fixe_20_ans", "immo_variable",
    "relais", "source"};

// Reads the table of a text named fileName in messages: lines starting with
// « # » and blank lines are left out; the first other line is the header,
// the columns of usuryColumns separated by « ; »; then one line a period, the
// days as 2026-01-01, each threshold in % (« 5,13 », two decimals at most,
// below 100) or empty when not known, a source. The periods follow each other
// in time without overlapping.
UsuryTableReading ReadUsuryTable(std::string_view text, std::string_view fileName);

// The installed table: share/morvanel/seuils_usure.csv under the prefix of
// the program, the folder above its own, as the build tree lays it out too.
std::string DefaultUsuryTablePath();

// Reads the table of the file named, or of the installed one; a file that
// cannot be read is named in the message, with why.
UsuryTableReading LoadUsuryTable(const std::optional<std::string_view>& path);

} // namespace morvanel
