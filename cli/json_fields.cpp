// SPDX-License-Identifier: GPL-3.0-or-later
// JSON strings escaped for any text (RFC 8259, section 7).
#include "cli/json_fields.h"

#include "calc/utf8_text.h"

#include <algorithm>
#include <array>

namespace morvanel {

namespace {

constexpr std::array<char, 16> hexDigits{
    '0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

void AppendEscape(std::string& json, char32_t code)
{
    json.append("\\u");
    for (int shift = 12; shift >= 0; shift -= 4)
        json += hexDigits[(code >> shift) & 0xf];
}

// The short escape of a character, or none.
char ShortEscape(char32_t code)
{
    switch (code) {
    case '"':
        return '"';
    case '\\':
        return '\\';
    case '\b':
        return 'b';
    case '\f':
        return 'f';
    case '\n':
        return 'n';
    case '\r':
        return 'r';
    case '\t':
        return 't';
    default:
        return 0;
    }
}

// A byte that stands for itself in a JSON string: printable ASCII but the
// quote and the backslash.
bool Plain(char c)
{
    return c >= ' ' && c != '"' && c != '\\' && static_cast<unsigned char>(c) < 0x80;
}

} // namespace

void AppendJsonString(std::string& json, std::string_view text)
{
    json += '"';
    while (!text.empty()) {
        // The plain run first, at once: names and numbers are nothing else.
        const auto run = std::ranges::find_if_not(text, Plain) - text.begin();
        json.append(text.substr(0, static_cast<std::size_t>(run)));
        text.remove_prefix(static_cast<std::size_t>(run));
        if (text.empty())
            break;
        const Utf8Character c = FirstCharacter(text);
        if (c.size == 0) {
            AppendEscape(json, U'\uFFFD');
            text.remove_prefix(1);
            continue;
        }
        if (const char escape = ShortEscape(c.code)) {
            json += '\\';
            json += escape;
        } else if (c.code < 0x20 || c.code == U'\u2028' || c.code == U'\u2029') {
            AppendEscape(json, c.code);
        } else {
            json.append(text.substr(0, c.size));
        }
        text.remove_prefix(c.size);
    }
    json += '"';
}

} // namespace morvanel
