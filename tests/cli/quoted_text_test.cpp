// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of input quoted in messages.
#include "cli/quoted_text.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

struct QuoteCase {
    const char* name;
    std::string input;
    std::string quoted;
};

class Quotes : public testing::TestWithParam<QuoteCase> { };

TEST_P(Quotes, ShowWhatATerminalWouldHide)
{
    EXPECT_EQ(Quoted(GetParam().input), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(Texts, Quotes,
    testing::Values(QuoteCase{"Plain", "480 par mois", "« 480 par mois »"},
        QuoteCase{"AccentsAndSymbols", "année 50 000 €", "« année 50 000 € »"},
        QuoteCase{"CombiningAccentStays", "anne\u0301e", "« anne\u0301e »"},
        QuoteCase{"Escape", "50\x1b[2J000", "« 50\\x1b[2J000 »"},
        QuoteCase{"CarriageReturn", "unite\r50000", "« unite\\x0d50000 »"},
        QuoteCase{"Nul",
            std::string("4\0"
                        "80",
                4),
            "« 4\\x0080 »"},
        QuoteCase{"Delete", "48\x7f", "« 48\\x7f »"}, QuoteCase{"C1Control", "48\u0085", "« 48\\u0085 »"},
        QuoteCase{"DirectionOverride", "\u202e084", "« \\u202e084 »"},
        QuoteCase{"ByteOrderMark", "\ufeff480", "« \\ufeff480 »"},
        QuoteCase{"ArabicLetterMark", "\u061c480", "« \\u061c480 »"},
        QuoteCase{"SoftHyphen", "48\u00ad0", "« 48\\u00ad0 »"},
        QuoteCase{"CombiningGraphemeJoiner", "48\u034f0", "« 48\\u034f0 »"},
        QuoteCase{"HangulChoseongFiller", "\u115f480", "« \\u115f480 »"},
        QuoteCase{"MongolianVowelSeparator", "48\u180e0", "« 48\\u180e0 »"},
        QuoteCase{"HangulFiller", "\u3164480", "« \\u3164480 »"},
        QuoteCase{"VariationSelector", "48\ufe0f0", "« 48\\ufe0f0 »"},
        QuoteCase{"MusicalBeginBeam", "48\U0001D1730", "« 48\\u1d1730 »"},
        QuoteCase{"TagCharacter", "48\U000E0020", "« 48\\ue0020 »"},
        QuoteCase{"InvalidByte", "48\xff", "« 48\\xff »"},
        QuoteCase{"OverlongSlash", "\xc0\xaf", "« \\xc0\\xaf »"},
        QuoteCase{"Surrogate", "\xed\xa0\x80", "« \\xed\\xa0\\x80 »"},
        QuoteCase{"CutSequence", "48\xe2\x82", "« 48\\xe2\\x82 »"},
        QuoteCase{"FourBytes", "\U0001F4B6", "« \U0001F4B6 »"},
        QuoteCase{"LongIsCut", std::string(61, '9'), "« " + std::string(60, '9') + "… »"},
        QuoteCase{"LongestShownWhole", std::string(60, '9'), "« " + std::string(60, '9') + " »"},
        QuoteCase{"EscapesCountAsOne", std::string(70, '\x1b'),
            [] {
                std::string text = "« ";
                for (int i = 0; i < 60; ++i)
                    text += "\\x1b";
                return text + "… »";
            }()}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
