// SPDX-License-Identifier: GPL-3.0-or-later
// Quoting input in messages: UTF-8 decoded, what a terminal would act on or
// hide escaped, long texts cut.
#include "cli/quoted_text.h"

#include "calc/utf8_text.h"
#include "cli/hidden_characters.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace morvanel {

namespace {

std::string Escape(const char* format, unsigned value)
{
    std::array<char, 12> escaped{};
    std::snprintf(escaped.data(), escaped.size(), format, value);
    return escaped.data();
}

} // namespace

std::string Quoted(std::string_view text)
{
    std::string quoted = "« ";
    std::size_t shown = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        if (shown == quotedLength)
            return quoted + "… »";
        const Utf8Character decoded = FirstCharacter(text.substr(pos));
        if (decoded.size == 0) {
            quoted += Escape("\\x%02x", static_cast<unsigned char>(text[pos]));
            ++pos;
        } else {
            if (decoded.code < 0x80 && IsHiddenCharacter(decoded.code))
                quoted += Escape("\\x%02x", static_cast<unsigned>(decoded.code));
            else if (IsHiddenCharacter(decoded.code))
                quoted += Escape("\\u%04x", static_cast<unsigned>(decoded.code));
            else
                quoted.append(text.substr(pos, decoded.size));
            pos += decoded.size;
        }
        ++shown;
    }
    return quoted + " »";
}

} // namespace morvanel
