// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the numeric locale's name and its decimal separator.
#include "cli/decimal_separator.h"

#include "calc/utf8_text.h"

#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace morvanel {

namespace {

constexpr std::string_view frenchSeparator = ",";

} // namespace

std::string_view NumericLocaleName(const char* lcAll, const char* lcNumeric, const char* lang)
{
    for (const char* name : {lcAll, lcNumeric, lang}) {
        if (name != nullptr && *name != '\0')
            return name;
    }
    return {};
}

std::string DecimalSeparator(std::string_view localeName)
{
    if (localeName.empty())
        return std::string(frenchSeparator);
    try {
        // The wide facet holds the separator as one character even where it
        // takes more than one byte in UTF-8.
        const std::locale locale{std::string(localeName)};
        std::string separator;
        AppendUtf8(
            separator, static_cast<char32_t>(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point()));
        return separator;
    } catch (const std::runtime_error&) {
        return std::string(frenchSeparator);
    }
}

std::string EnvironmentDecimalSeparator()
{
    return DecimalSeparator(
        NumericLocaleName(std::getenv("LC_ALL"), std::getenv("LC_NUMERIC"), std::getenv("LANG")));
}

} // namespace morvanel
