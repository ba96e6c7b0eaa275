// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the list of columns of --champs.
#include "cli/field_list.h"

#include <gtest/gtest.h>

#include <array>

namespace morvanel {
namespace {

constexpr std::array<std::string_view, 4> names{"capital", "taux_periode", "taeg", "cout_credit"};

TEST(ReadFieldList, GivesTheColumnsInTheOrderAsked)
{
    const struct {
        std::string_view list;
        std::vector<std::size_t> places;
    } cases[] = {{"taux_periode", {1}}, {"capital,taeg,cout_credit", {0, 2, 3}}, {" taeg , capital ", {2, 0}},
        {"cout_credit,taux_periode,capital,taeg", {3, 1, 0, 2}}};
    for (const auto& c : cases) {
        const auto read = ReadFieldList(c.list, names);
        ASSERT_TRUE(std::holds_alternative<std::vector<std::size_t>>(read)) << c.list;
        EXPECT_EQ(std::get<std::vector<std::size_t>>(read), c.places) << c.list;
    }
}

TEST(ReadFieldList, RefusesWhatIsNoColumnOnce)
{
    const struct {
        std::string_view list;
        std::string message;
    } cases[] = {
        {"", "la liste des champs est vide ; champs possibles : capital, taux_periode, taeg, cout_credit"},
        {"taeg,teg_global",
            "le champ « teg_global » n'existe pas ; champs possibles : capital, taux_periode, taeg, "
            "cout_credit"},
        {"taeg,,capital",
            "un nom de champ est vide ; champs possibles : capital, taux_periode, taeg, cout_credit"},
        {"taeg,", "un nom de champ est vide ; champs possibles : capital, taux_periode, taeg, cout_credit"},
        {"taeg,capital,taeg", "le champ « taeg » est demandé deux fois"},
        {"TAEG",
            "le champ « TAEG » n'existe pas ; champs possibles : capital, taux_periode, taeg, cout_credit"},
    };
    for (const auto& c : cases) {
        const auto read = ReadFieldList(c.list, names);
        ASSERT_TRUE(std::holds_alternative<std::string>(read)) << c.list;
        EXPECT_EQ(std::get<std::string>(read), c.message) << c.list;
    }
}

} // namespace
} // namespace morvanel
