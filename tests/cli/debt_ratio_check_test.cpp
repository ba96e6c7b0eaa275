// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of verifier's debt-ratio section on offers small enough to be worked
// by hand: at 0 % each instalment is the capital over the periods, and the
// rule leaves 35 % of the income less the charges.
#include "cli/debt_ratio_check.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvanel {
namespace {

using test::PrintTo;

struct SectionCase {
    const char* name;
    std::string offer;
    int status;
    std::vector<std::string> lines; // each found in the section
};

class DebtRatioSections : public testing::TestWithParam<SectionCase> { };

TEST_P(DebtRatioSections, JudgeTheOfferAgainstTheRule)
{
    std::istringstream in(GetParam().offer);
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(RunCheck(in, "offre.toml", {}, out, err), GetParam().status) << err.str();
    const std::string text = out.str();
    const std::size_t section = text.find("Règle d'endettement\n");
    ASSERT_NE(section, std::string::npos) << text;
    for (const std::string& line : GetParam().lines)
        EXPECT_NE(text.find(line + "\n", section), std::string::npos) << line << "\n" << text;
}

// 12 000 at 0 % over 120 months is 100,00 a month, with 10,00 of compulsory
// insurance 110,00; 35 % of 1 000,00 is 350,00.
const std::string zeroRate = "[[pret]]\ncapital = 12000\ntaux = 0\nduree = 120\n"
                             "[[assure]]\nmontant = 10\n";

INSTANTIATE_TEST_SUITE_P(Offers, DebtRatioSections,
    testing::Values(
        // 350,00 − 240,00 = 110,00: the ratio (110 + 240) / 1 000 is 35,00 %.
        SectionCase{"AtTheLimit", "revenus = 1000\ncharges = 240\n" + zeroRate, 0,
            {"Mensualité maximale : 110,00 (35 % des revenus, moins les autres charges)",
                "Mois le plus chargé : 110,00 au mois 1 (échéances et assurance obligatoire)",
                "Taux d'endettement  : 35,00 % des revenus : dans la règle, 0,00 sous le maximum",
                "Durée               : 120 mois, au plus 25 ans sans différé : dans la règle",
                "Bilan               : conforme à la règle d'endettement"}},
        // A cent more of charges: 109,99 left.
        SectionCase{"ACentBeyond", "revenus = 1000\ncharges = 240.01\n" + zeroRate, 1,
            {"Taux d'endettement  : 35,00 % des revenus : au-delà de 35 %, de 0,01 par mois",
                "Bilan               : non conforme : le taux d'endettement dépasse 35 %"}},
        // An optional insurance is left out: 100,00.
        SectionCase{"OptionalInsurance",
            "revenus = 1000\ncharges = 240.01\n[[pret]]\ncapital = 12000\ntaux = 0\nduree = 120\n"
            "[[assure]]\nmontant = 10\nobligatoire = false\n",
            0, {"Mois le plus chargé : 100,00 au mois 1 (échéances et assurance obligatoire)"}},
        // 6 000 over 60 months, 100,00 a month, and 3 000 over 10 quarters,
        // 300,00 a quarter or 100,00 a month: 200,00 in the first 30 months;
        // (200 + 0) / 500 = 40,00 % against the 175,00 left.
        SectionCase{"QuarterSpreadOverItsMonths",
            "revenus = 500\n[[pret]]\ncapital = 6000\ntaux = 0\nduree = 60\n"
            "[[pret]]\ncapital = 3000\ntaux = 0\nduree = 30\nperiodicite = \"trimestrielle\"\n",
            1,
            {"Mois le plus chargé : 200,00 au mois 1 (échéances et assurance obligatoire)",
                "Taux d'endettement  : 40,00 % des revenus : au-delà de 35 %, de 25,00 par mois"}},
        // 26 years: beyond 25 without a deferral; 312 months over 12 of
        // partial deferral within 27 years. At 0 % the deferral's instalments
        // are 0, the others 31 200 / 300 = 104,00.
        SectionCase{"TwentySixYears", "revenus = 1000\n[[pret]]\ncapital = 31200\ntaux = 0\nduree = 312\n", 1,
            {"Durée               : 312 mois, au plus 25 ans sans différé : au-delà",
                "Bilan               : non conforme : la durée dépasse 25 ans"}},
        SectionCase{"TwentySixYearsWithADeferral",
            "revenus = 1000\n[[pret]]\ncapital = 31200\ntaux = 0\nduree = 312\n"
            "differe = { mois = 12, type = \"partiel\" }\n",
            0,
            {"Mois le plus chargé : 104,00 au mois 13 (échéances et assurance obligatoire)",
                "Durée               : 312 mois, au plus 27 ans avec un différé : dans la règle"}},
        // 10 000 at 6,9 % over 48 months, its first instalment 45 days after
        // the funds: counted as the standard one, 10 000 r / (1 − (1 + r)^−48)
        // = 238,998… with r = 6,9 % / 12, 239,00, not with its extra days.
        SectionCase{"BrokenFirstPeriod",
            "revenus = 1000\n[[pret]]\ncapital = 10000\ntaux = \"6,9 %\"\nduree = 48\n"
            "[dates]\ndeblocage = 2025-01-15\npremiere_echeance = 2025-03-01\n",
            0, {"Mois le plus chargé : 239,00 en 03/2025 (échéances et assurance obligatoire)"}},
        SectionCase{"NoIncome", zeroRate, 0,
            {"L'offre ne donne pas les revenus du foyer (clé revenus, et charges pour ses autres prêts) : la "
             "règle d'endettement n'est pas vérifiée."}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvanel
