// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of capacite run in this process: the household read, the rule on a
// household within it and on households whose charges or duration break it,
// in text, CSV and JSON.
//
// The figures are those of tests/cli/capacity_reference.py (every capital
// tried, in exact arithmetic), and the rule's are worked by hand in each test.
#include "cli/capacity_report.h"

#include "cli/command_line.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvanel {
namespace {

using test::PrintTo;

class Capacity : public testing::Test {
protected:
    int Run(const std::vector<std::string_view>& arguments)
    {
        std::vector<std::string_view> all{"capacite"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        return RunCommandLine(all, ",", {in, out, err});
    }
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
};

// 4 000,00 of income and 300,00 of charges leave 1 100,00 a month: 207 303,51
// at 3,5 % over 25 years costs 1 037,81 and 62,19 of insurance (0,36 % a year
// of the capital, 62,191053), 1 100,00 in all; the debt ratio is
// (1 100,00 + 300,00) / 4 000,00 = 35,00 %.
TEST_F(Capacity, WithinTheRule)
{
    EXPECT_EQ(Run({"--revenus", "4 000 €", "--charges", "300", "--taux", "3,5 %", "--duree", "25 ans",
                  "--assurance-taux", "0,36", "--frais", "1500"}),
        0);
    const std::string text = out.str();
    EXPECT_TRUE(text.starts_with("Mensualité maximale    : 1 100,00\n"
                                 "Capital emprunté       : 207 303,51\n"
                                 "Mensualité             : 1 037,81\n"
                                 "Dernière mensualité    : 1 037,80\n"))
        << text;
    EXPECT_NE(text.find("\nAssurance par mois     : 62,19\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nTAEG                   : 4,1988 % l'an\n"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("Taux d'endettement     : 35,00 % des revenus\n"
                               "Durée d'au plus 25 ans : oui\n"))
        << text;
    EXPECT_EQ(err.str(), "");
}

// 5 000,00 less 200,00 leave 1 550,00 a month, over 26 years: 289 452,91 at
// 1 477,64 and 72,36 of insurance. 312 × 1 477,64 − 289 452,91 = 171 570,77 of
// interest, 59,2742 % of the capital; 312 × 72,36 = 22 576,32 of insurance;
// the TEG, the TAEG and the TAEA by bisection of the period rate, as
// tests/cli/legal_rates.py finds them. The figures, and the duration beyond
// the rule.
TEST_F(Capacity, BeyondTwentyFiveYears)
{
    EXPECT_EQ(Run({"--revenus", "5000", "--charges", "200", "--taux", "3,9", "--duree", "312",
                  "--assurance-taux", "0,30", "--csv"}),
        1);
    EXPECT_EQ(out.str(),
        "revenus;charges;mensualite_maximale;capital;mensualite;derniere_mensualite;mois;taux_periode;"
        "taux_nominal;taux_actuariel;cout_interets;interets_pourcent;frais;assurance;cout_credit;total_du;"
        "teg;taeg;taeg_hors_assurance;taea;taux_endettement;duree_dans_la_regle\n"
        "5000;200;1550,00;289452,91;1477,64;1477,64;312;0,325000;3,9000;3,9705;171570,77;59,2742;0;72,36;"
        "194147,09;483600,00;4,3456;4,4332;3,9705;0,4627;35,00;non\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : la durée de 312 mois dépasse les 25 ans (300 mois) de la règle ; 27 ans (324 "
        "mois) ne sont admis qu'avec un différé d'amortissement, que la commande capacite ne prend pas\n");
}

// 35 % of 3 000,00 is 1 050,00, all taken by the charges.
TEST_F(Capacity, ChargesThatTakeAllOfTheRule)
{
    EXPECT_EQ(
        Run({"--revenus", "3000", "--charges", "1050", "--taux", "3,5", "--duree", "240", "--json"}), 1);
    const std::string reason = "Les autres charges, 1 050,00 par mois, ne laissent rien sous les 35 % des "
                               "revenus de 3 000,00 (1 050,00) : aucune mensualité ne tient dans la règle.";
    EXPECT_EQ(out.str(), "{\"erreur\":\"" + reason + "\"}\n");
    EXPECT_EQ(err.str(), "morvanel-calcul : " + reason + "\n");
}

TEST_F(Capacity, InsuranceThatTakesAllThatIsLeft)
{
    // 35 % of 1 000,00 is 350,00; the insurance takes all of it.
    EXPECT_EQ(Run({"--revenus", "1000", "--taux", "3,5", "--duree", "240", "--assurance", "350"}), 1);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : Sous les 35 % des revenus, il reste 350,00 par mois : à ce taux et sur cette "
        "durée, "
        "aucun capital d'au moins un centime ne s'y rembourse, assurance comprise.\n");
}

TEST_F(Capacity, RefusesTheMonthsAsMensualiteDoes)
{
    EXPECT_EQ(Run({"--revenus", "4000", "--taux", "3,5", "--duree", "240,5"}), 1);
    EXPECT_TRUE(
        err.str().starts_with("morvanel-calcul : La durée de 240,5 mois n'est pas un nombre entier de mois"))
        << err.str();
}

struct HouseholdCase {
    const char* name;
    std::vector<std::string_view> arguments;
    std::string message;
};

class HouseholdErrors : public testing::TestWithParam<HouseholdCase> { };

TEST_P(HouseholdErrors, ExitWithTwo)
{
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    std::vector<std::string_view> arguments{"capacite", "--taux", "3,5", "--duree", "240"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    EXPECT_EQ(RunCommandLine(arguments, ",", {in, out, err}), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(
        err.str(), "morvanel-calcul : " + GetParam().message + "\nPour l'aide : morvanel-calcul --help\n");
}

INSTANTIATE_TEST_SUITE_P(Options, HouseholdErrors,
    testing::Values(
        HouseholdCase{"NoIncome", {"--revenus", "0"},
            "la valeur « 0 » de l'option --revenus ne convient pas : les revenus doivent être positifs"},
        HouseholdCase{"IncomeNotANumber", {"--revenus", "4000 par mois"},
            "la valeur « 4000 par mois » de l'option --revenus n'est pas un nombre"},
        HouseholdCase{"ChargesNegative", {"--revenus", "4000", "--charges", "-1"},
            "la valeur « -1 » de l'option --charges ne convient pas : les charges doivent être positives ou "
            "nulles"},
        HouseholdCase{
            "EmptyCharges", {"--revenus", "4000", "--charges", " "}, "l'option --charges n'a pas de valeur"},
        HouseholdCase{"BothInsurances", {"--revenus", "4000", "--assurance", "10", "--assurance-taux", "0,3"},
            "l'option --assurance et l'option --assurance-taux donnent toutes deux l'assurance : gardez-en "
            "une"}));

TEST(ReadHousehold, NotesAnAmountThatCouldBeMeantOtherwise)
{
    const auto read = ReadHousehold({"3.500", {}});
    ASSERT_TRUE(std::holds_alternative<Household>(read));
    const Household& household = std::get<Household>(read);
    EXPECT_EQ(household.incomeCents, 350);
    EXPECT_EQ(household.chargesCents, 0);
    ASSERT_EQ(household.notes.size(), 1U);
    EXPECT_NE(household.notes[0].find("pour 3500, écrivez 3500"), std::string::npos) << household.notes[0];
}

} // namespace
} // namespace morvanel
