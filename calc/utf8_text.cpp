// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding and encoding UTF-8 as RFC 3629 defines it.
#include "calc/utf8_text.h"

#include <array>

namespace morvanel {

namespace {

// The length of the sequence that a lead byte starts, 0 for a byte that starts none.
std::size_t SequenceSize(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 0;
}

} // namespace

Utf8Character FirstCharacter(std::string_view text)
{
    constexpr Utf8Character none{0, 0};
    if (text.empty())
        return none;
    const auto byte = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const std::size_t size = SequenceSize(byte(0));
    if (size == 0 || text.size() < size)
        return none;
    if (size == 1)
        return {byte(0), 1};
    char32_t code = byte(0) & (0x7f >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xc0) != 0x80)
            return none;
        code = (code << 6) | (byte(i) & 0x3f);
    }
    constexpr std::array<char32_t, 5> smallest{0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[size] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff)
        return none;
    return {code, size};
}

void AppendUtf8(std::string& text, char32_t code)
{
    if (code < 0x80) {
        text += static_cast<char>(code);
        return;
    }
    int continuation = code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
    constexpr std::array<unsigned char, 3> leads{0xc0, 0xe0, 0xf0};
    text += static_cast<char>(leads[continuation - 1] | (code >> (6 * continuation)));
    while (continuation-- > 0)
        text += static_cast<char>(0x80 | ((code >> (6 * continuation)) & 0x3f));
}

} // namespace morvanel
