// SPDX-License-Identifier: GPL-3.0-or-later
// Quoting input in messages: UTF-8 decoded, what a terminal would act on or
// hide escaped, long texts cut.
#include "cli/quoted_text.h"

#include "calc/utf8_text.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace morvanel {

namespace {

// Characters of a valid UTF-8 text that a terminal would not simply show: the
// C1 controls, the invisible and direction marks and the line separators.
struct Range {
    char32_t first;
    char32_t last;
};
constexpr std::array<Range, 7> hidden{{
    {0x80, 0x9f},
    {0x200b, 0x200f},
    {0x2028, 0x202e},
    {0x2060, 0x206f},
    {0xfeff, 0xfeff},
    {0xfff9, 0xfffb},
    {0xe0000, 0xe007f},
}};

bool Hidden(char32_t code)
{
    if (code < 0x20 || code == 0x7f)
        return true;
    for (const Range& range : hidden) {
        if (code >= range.first && code <= range.last)
            return true;
    }
    return false;
}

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
            if (decoded.code < 0x80 && Hidden(decoded.code))
                quoted += Escape("\\x%02x", static_cast<unsigned>(decoded.code));
            else if (Hidden(decoded.code))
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
