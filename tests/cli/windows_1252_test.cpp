// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the UTF-8 check and the Windows-1252 reading.
#include "cli/windows_1252.h"

#include <gtest/gtest.h>

#include <string>

namespace morvanel {
namespace {

// A byte beyond ASCII is found wherever it falls among the eight bytes that
// are checked at once, and in the bytes after the last whole eight.
TEST(IsUtf8, FindsEveryByteBeyondAsciiWhereverItIs)
{
    for (std::size_t length = 0; length <= 40; ++length) {
        const std::string ascii(length, 'a');
        EXPECT_TRUE(IsUtf8(ascii)) << length;
        for (std::size_t at = 0; at < length; ++at) {
            std::string text = ascii;
            text[at] = '\xe9'; // « é » in Windows-1252, a lone lead byte in UTF-8
            EXPECT_FALSE(IsUtf8(text)) << length << " " << at;
            text.replace(at, 1, "é");
            EXPECT_TRUE(IsUtf8(text)) << length << " " << at;
            text.replace(at, 2, "\xc3");
            EXPECT_FALSE(IsUtf8(text)) << length << " " << at;
        }
    }
}

TEST(Windows1252ToUtf8, ReadsTheCodePage)
{
    EXPECT_EQ(Windows1252ToUtf8("ann\xe9"
                                "e \x80 \x81"),
        "année € \ufffd");
}

} // namespace
} // namespace morvanel
