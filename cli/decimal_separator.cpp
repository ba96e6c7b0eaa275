// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the numeric locale's name and its decimal separator.
#include "cli/decimal_separator.h"

#include <cstdlib>
#include <locale>
#include <stdexcept>

namespace morvanel {

namespace {

constexpr std::string_view frenchSeparator = ",";

// One code point in UTF-8.
std::string Utf8(char32_t c)
{
    if (c < 0x80)
        return std::string(1, static_cast<char>(c));
    std::string bytes;
    int continuation = c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    const unsigned char leads[] = {0xc0, 0xe0, 0xf0};
    bytes += static_cast<char>(leads[continuation - 1] | (c >> (6 * continuation)));
    while (continuation-- > 0)
        bytes += static_cast<char>(0x80 | ((c >> (6 * continuation)) & 0x3f));
    return bytes;
}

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
        return Utf8(static_cast<char32_t>(std::use_facet<std::numpunct<wchar_t>>(locale).decimal_point()));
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
