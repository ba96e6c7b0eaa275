// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the locale's decimal separator.
#include "cli/decimal_separator.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

struct EnvironmentCase {
    const char* name;
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    std::string_view locale;
};

class LocaleChoice : public testing::TestWithParam<EnvironmentCase> { };

TEST_P(LocaleChoice, FollowsPosixOrder)
{
    const EnvironmentCase& c = GetParam();
    EXPECT_EQ(NumericLocaleName(c.lcAll, c.lcNumeric, c.lang), c.locale);
}

INSTANTIATE_TEST_SUITE_P(Variables, LocaleChoice,
    testing::Values(EnvironmentCase{"NoneSet", nullptr, nullptr, nullptr, ""},
        EnvironmentCase{"LangAlone", nullptr, nullptr, "fr_FR.UTF-8", "fr_FR.UTF-8"},
        EnvironmentCase{"NumericBeforeLang", nullptr, "C", "fr_FR.UTF-8", "C"},
        EnvironmentCase{"AllBeforeNumeric", "fr_FR.UTF-8", "C", "en_GB.UTF-8", "fr_FR.UTF-8"},
        EnvironmentCase{"EmptyIsUnset", "", "", "C", "C"}),
    [](const auto& info) { return info.param.name; });

TEST(DecimalSeparator, IsTheLocalesOrTheFrenchComma)
{
    EXPECT_EQ(DecimalSeparator("C"), ".");
    EXPECT_EQ(DecimalSeparator("POSIX"), ".");
    EXPECT_EQ(DecimalSeparator(""), ",");
    EXPECT_EQ(DecimalSeparator("xx_NOWHERE.UTF-8"), ",");
}

} // namespace
} // namespace morvanel
