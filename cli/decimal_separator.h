// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator of the locale that the environment names.
#pragma once

#include <string>
#include <string_view>

namespace morvanel {

// The locale that decides how numbers are written, in POSIX's order: the first
// of LC_ALL, LC_NUMERIC and LANG that is set and not empty; empty when none is.
std::string_view NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang);

// The decimal separator of the locale named, in UTF-8. The program speaks
// French, so a name that is empty, or that names no locale installed here,
// gives the French ",".
std::string DecimalSeparator(std::string_view localeName);

// The decimal separator of the locale of the program's environment.
std::string EnvironmentDecimalSeparator();

} // namespace morvanel
