// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of reading an offer from TOML: every key, numbers written the French
// way, the defaults, and the messages that name the file, line and key.
#include "cli/offer_file.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;

constexpr std::string_view everyKey = R"(
[[pret]]
nom = "principal"
capital = "180 000 €"
taux = "3,45 %"
duree = "20 ans"
periodicite = "Trimestrielle"
differe = { mois = 12, type = "total" }

[[pret]]
capital = 1500.5
mensualite = 100
duree = "16 mois"

[[frais]]
nom = "dossier"
montant = "1 500,00"
date = 2025-03-01

[[assure]]
nom = "Camille"
taux = 0.3
base = "capital restant du"
quotite = "50 %"
obligatoire = false
pret = 2

[[assure]]
montant = 12

[dates]
deblocage = 2025-03-01
premiere_echeance = 2025-04-15
)";

TEST(OfferFile, ReadsEveryKey)
{
    const OfferReading reading = ReadOffer(everyKey, "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    const LoanOffer& offer = *reading.offer;
    ASSERT_EQ(offer.loans.size(), 2U);
    const OfferLoan& first = offer.loans[0];
    EXPECT_EQ(first.name, "principal");
    EXPECT_EQ(first.capitalCents, 18'000'000);
    EXPECT_EQ(first.ratePercent, 3.45);
    EXPECT_EQ(first.periodicity, Periodicity::Quarterly);
    EXPECT_EQ(first.periods, 80);
    EXPECT_EQ(first.deferralPeriods, 4);
    EXPECT_EQ(first.deferralKind, DeferralKind::Total);
    const OfferLoan& second = offer.loans[1];
    EXPECT_EQ(second.capitalCents, 150'050);
    EXPECT_FALSE(second.ratePercent);
    EXPECT_EQ(second.paymentCents, 10'000);
    EXPECT_EQ(second.periods, 16);
    EXPECT_EQ(second.periodicity, Periodicity::Monthly);
    ASSERT_EQ(offer.fees.size(), 1U);
    EXPECT_EQ(offer.fees[0].name, "dossier");
    EXPECT_EQ(offer.fees[0].amountCents, 150'000);
    EXPECT_EQ(offer.fees[0].date, (CalendarDate{2025, 3, 1}));
    ASSERT_EQ(offer.insurances.size(), 2U);
    const OfferInsurance& camille = offer.insurances[0];
    EXPECT_EQ(camille.borrower, "Camille");
    EXPECT_EQ(camille.base, InsuranceBase::RemainingCapital);
    EXPECT_EQ(camille.ratePercent, 0.3);
    EXPECT_EQ(camille.coveragePercent, 50);
    EXPECT_FALSE(camille.compulsory);
    EXPECT_EQ(camille.loan, 1U);
    const OfferInsurance& other = offer.insurances[1];
    EXPECT_EQ(other.borrower, "emprunteur 2");
    EXPECT_EQ(other.base, InsuranceBase::MonthlyAmount);
    EXPECT_EQ(other.monthlyCents, 1'200);
    EXPECT_EQ(other.coveragePercent, 100);
    EXPECT_TRUE(other.compulsory);
    EXPECT_FALSE(other.loan);
    EXPECT_EQ(offer.dates.disbursement, (CalendarDate{2025, 3, 1}));
    EXPECT_EQ(offer.dates.firstInstalment, (CalendarDate{2025, 4, 15}));
}

constexpr std::string_view smallLoan = "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n";

TEST(OfferFile, TakesTheDefaults)
{
    const OfferReading reading = ReadOffer("[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n"
                                           "[[assure]]\ntaux = 0.36\n",
        "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    EXPECT_EQ(reading.offer->loans[0].deferralPeriods, 0);
    EXPECT_EQ(reading.offer->insurances[0].base, InsuranceBase::InitialCapital);
    EXPECT_FALSE(reading.offer->dates.disbursement);
    EXPECT_TRUE(reading.offer->fees.empty());
}

// The household's income and charges, at the top of the file, before its
// first table.
TEST(OfferFile, ReadsTheHousehold)
{
    const OfferReading reading
        = ReadOffer("revenus = \"4 000,50 €\"\ncharges = 300\n" + std::string(smallLoan), "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    EXPECT_EQ(reading.offer->incomeCents, 400050);
    EXPECT_EQ(reading.offer->chargesCents, 30000);
    const OfferReading without = ReadOffer(smallLoan, "offre.toml");
    ASSERT_TRUE(without.offer) << without.error;
    EXPECT_FALSE(without.offer->incomeCents);
    EXPECT_FALSE(without.offer->chargesCents);
}

// [annonce]: each figure with the decimals it is written with, whether a
// string, a TOML number or an integer.
TEST(OfferFile, ReadsTheStatedFiguresAsWritten)
{
    const OfferReading reading
        = ReadOffer("[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n"
                    "[annonce]\ntaeg = \"3,50 %\"\nteg = 3.50\ntaux_periode = 0.291667\n"
                    "periode = \"Trimestre\"\ntaea = \"0,3 point\"\n"
                    "cout_total = 1_234\nmontant_total_du = \"12 345,6 €\"\n"
                    "mensualite = [\"85,61\"]\n",
            "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    ASSERT_TRUE(reading.offer->announcement);
    const OfferAnnouncement& stated = *reading.offer->announcement;
    const auto expect = [](const std::optional<StatedFigure>& figure, std::int64_t units, int decimals) {
        ASSERT_TRUE(figure);
        EXPECT_EQ(figure->units, units);
        EXPECT_EQ(figure->decimals, decimals);
    };
    expect(stated.taegPercent, 350, 2);
    expect(stated.tegPercent, 350, 2);
    expect(stated.periodRatePercent, 291'667, 6);
    EXPECT_EQ(stated.period, Periodicity::Quarterly);
    expect(stated.taeaPoints, 3, 1);
    expect(stated.costOfCreditEuros, 1234, 0);
    expect(stated.owedEuros, 123'456, 1);
    ASSERT_EQ(stated.paymentEuros.size(), 1U);
    expect(stated.paymentEuros[0], 8561, 2);
    EXPECT_FALSE(ReadOffer(smallLoan, "offre.toml").offer->announcement);
}

// A TOML number's decimals are read from the file's text, past characters
// of several bytes on its line (the parser counts columns in characters).
TEST(OfferFile, ReadsTheDecimalsOfAnInlineTable)
{
    const OfferReading reading = ReadOffer(
        "annonce = { mensualite = \"85,6 €\", taeg = 5.10 }\n" + std::string(smallLoan), "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    EXPECT_EQ(reading.offer->announcement->taegPercent->units, 510);
    EXPECT_EQ(reading.offer->announcement->taegPercent->decimals, 2);
    EXPECT_EQ(reading.offer->announcement->paymentEuros[0].units, 856);
}

// The parser does not count a byte order mark in the first line's columns.
TEST(OfferFile, ReadsTheDecimalsAfterAByteOrderMark)
{
    const OfferReading reading = ReadOffer("\xEF\xBB\xBF"
                                           "annonce = { taeg = 3.50 }\n"
            + std::string(smallLoan),
        "offre.toml");
    ASSERT_TRUE(reading.offer) << reading.error;
    EXPECT_EQ(reading.offer->announcement->taegPercent->units, 350);
    EXPECT_EQ(reading.offer->announcement->taegPercent->decimals, 2);
}

struct ErrorCase {
    const char* name;
    std::string text;
    const char* message;
};

class OfferFileErrors : public testing::TestWithParam<ErrorCase> { };

TEST_P(OfferFileErrors, NameTheFileLineAndKey)
{
    const OfferReading reading = ReadOffer(GetParam().text, "offre.toml");
    EXPECT_FALSE(reading.offer);
    EXPECT_EQ(reading.error, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Texts, OfferFileErrors,
    testing::Values(
        ErrorCase{"not_toml", "[[pret]]\ncapital = = 5\n",
            "« offre.toml », ligne 2, colonne 11 : ce n'est pas du TOML valide ; le lecteur TOML dit « Error "
            "while parsing value: could not determine value type »"},
        ErrorCase{"no_loan", "[dates]\ndeblocage = 2025-01-01\n",
            "« offre.toml », ligne 1 : l'offre n'a aucun prêt : ajoutez une table [[pret]]"},
        ErrorCase{"unknown_key", "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\ntaus = 5\n",
            "« offre.toml », ligne 5, [[pret]] n° 1, clé « taus » : clé inconnue ; les clés possibles sont "
            "nom, "
            "capital, taux, mensualite, duree, periodicite, differe, type_taux"},
        ErrorCase{"missing_capital", "[[pret]]\ntaux = 5\nduree = 12\n",
            "« offre.toml », ligne 1, [[pret]] n° 1 : la clé « capital » manque"},
        ErrorCase{"capital_not_a_number", "[[pret]]\ncapital = \"mille\"\ntaux = 5\nduree = 12\n",
            "« offre.toml », ligne 2, [[pret]] n° 1, clé « capital » : « mille » n'est pas un nombre"},
        ErrorCase{"rate_and_payment", "[[pret]]\ncapital = 1000\ntaux = 5\nmensualite = 100\nduree = 12\n",
            "« offre.toml », ligne 3, [[pret]] n° 1 : donnez soit « taux » (le taux débiteur), soit « "
            "mensualite "
            "», "
            "l'un des deux seulement"},
        ErrorCase{"duration_unit", "[[pret]]\ncapital = 1000\ntaux = 5\nduree = \"2 siècles\"\n",
            "« offre.toml », ligne 4, [[pret]] n° 1, clé « duree » : une durée est attendue, comme 240, « "
            "240 "
            "mois » "
            "ou « 20 ans »"},
        ErrorCase{"periodicity_word",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\nperiodicite = \"hebdomadaire\"\n",
            "« offre.toml », ligne 5, [[pret]] n° 1, clé « periodicite » : « mensuelle » ou « trimestrielle "
            "» ou "
            "« semestrielle » ou « annuelle » est attendu"},
        ErrorCase{"deferral_not_whole_periods",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 24\nperiodicite = \"trimestrielle\"\n"
            "differe = { mois = 4 }\n",
            "« offre.toml », ligne 6, [[pret]] n° 1, clé « differe.mois » : le différé doit compter des "
            "périodes "
            "entières du prêt"},
        ErrorCase{"second_loan_deferral_too_long",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n\n[[pret]]\ncapital = 1000\ntaux = 5\nduree = "
            "12\n"
            "differe = { mois = 12, type = \"partiel\" }\n",
            "« offre.toml », ligne 10, [[pret]] n° 2, clé « differe » : le différé doit être plus court que "
            "le "
            "prêt"},
        ErrorCase{"coverage_above_100",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[[assure]]\ntaux = 0.3\nquotite = 150\n",
            "« offre.toml », ligne 7, [[assure]] n° 1, clé « quotite » : le pourcentage doit être entre 0 et "
            "100"},
        ErrorCase{"insurance_of_no_loan",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[[assure]]\nmontant = 5\npret = 2\n",
            "« offre.toml », ligne 7, [[assure]] n° 1, clé « pret » : l'offre n'a pas de prêt de ce numéro"},
        ErrorCase{"date_as_text",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[dates]\ndeblocage = \"10/03/2025\"\n",
            "« offre.toml », ligne 6, [dates], clé « deblocage » : une date TOML est attendue, comme "
            "2025-03-10, "
            "sans guillemets"},
        ErrorCase{"first_instalment_before_disbursement",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[dates]\ndeblocage = 2025-03-10\n"
            "premiere_echeance = 2025-03-01\n",
            "« offre.toml », ligne 7, [dates], clé « premiere_echeance » : la première échéance doit venir "
            "après "
            "le "
            "déblocage"},
        ErrorCase{"fee_without_amount",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[[frais]]\nnom = \"x\"\n",
            "« offre.toml », ligne 5, [[frais]] n° 1 : la clé « montant » manque"},
        ErrorCase{"too_many_fees",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n" +
                [] {
                    std::string fees;
                    for (int fee = 1; fee <= 21; ++fee)
                        fees += "[[frais]]\nnom = \"x\"\nmontant = 1\n";
                    return fees;
                }(),
            "« offre.toml », ligne 65, clé « frais » : une offre a au plus 20 tables [[frais]]"},
        ErrorCase{"name_with_a_control_character",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\nnom = \"PTZ\\u001b[2J\"\n",
            "« offre.toml », ligne 5, [[pret]] n° 1, clé « nom » : un nom s'écrit en au plus 60 caractères, "
            "sans "
            "caractère de contrôle ni marque invisible"},
        ErrorCase{"stated_with_an_exponent", std::string(smallLoan) + "[annonce]\ntaeg = 3.5e0\n",
            "« offre.toml », ligne 6, [annonce], clé « taeg » : écrivez le chiffre tel que l'offre "
            "l'imprime, "
            "positif et avec au plus 8 décimales, comme « 3,50 % » ou « 1 039,31 € »"},
        ErrorCase{"stated_amount_in_thousandths", std::string(smallLoan) + "[annonce]\ncout_total = 12.345\n",
            "« offre.toml », ligne 6, [annonce], clé « cout_total » : écrivez le chiffre tel que l'offre "
            "l'imprime, positif et avec au plus 2 décimales, comme « 3,50 % » ou « 1 039,31 € »"},
        ErrorCase{"stated_period_word", std::string(smallLoan) + "[annonce]\nperiode = \"quinzaine\"\n",
            "« offre.toml », ligne 6, [annonce], clé « periode » : « mois » ou « trimestre » ou « semestre » "
            "ou « an » ou « année » ou « mensuelle » ou « trimestrielle » ou « semestrielle » ou « annuelle "
            "» "
            "est attendu"},
        ErrorCase{"stated_payments_of_one_loan", std::string(smallLoan) + "[annonce]\nmensualite = [1, 2]\n",
            "« offre.toml », ligne 6, [annonce], clé « mensualite » : l'offre a un prêt : donnez son "
            "échéance, "
            "comme \"1 039,31 €\""},
        ErrorCase{"stated_taea_of_each_borrower",
            std::string(smallLoan) + "[[assure]]\ntaux = 0.3\n[annonce]\ntaea = [\"0,3 %\", \"0,2 %\"]\n",
            "« offre.toml », ligne 8, [annonce], clé « taea » : l'offre a 1 assuré : donnez le TAEA de toute "
            "l'assurance, comme \"0,32 %\", ou un tableau du TAEA de chaque assuré, dans leur ordre"},
        ErrorCase{"stated_payments_of_two_loans",
            std::string(smallLoan) + std::string(smallLoan) + "[annonce]\nmensualite = 85.61\n",
            "« offre.toml », ligne 10, [annonce], clé « mensualite » : l'offre a 2 prêts : donnez un tableau "
            "d'une échéance par prêt, dans leur ordre, comme [\"1 039,31 €\", \"0 €\"]"},
        ErrorCase{"infinite_rate", "[[pret]]\ncapital = 1000\ntaux = \"1e999 %\"\nduree = 12\n",
            "« offre.toml », ligne 3, [[pret]] n° 1, clé « taux » : le taux doit être positif ou nul"},
        ErrorCase{"amount_beyond_the_cents", "[[pret]]\ncapital = 1e300\ntaux = 5\nduree = 12\n",
            "« offre.toml », ligne 2, [[pret]] n° 1, clé « capital » : le montant dépasse ce que le calcul "
            "au "
            "centime peut compter"},
        ErrorCase{"monthly_amount_with_a_base",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[[assure]]\nmontant = 5\nbase = \"capital "
            "initial\"\n",
            "« offre.toml », ligne 7, [[assure]] n° 1, clé « base » : un montant par mois n'a pas de base : "
            "donnez « taux »"},
        ErrorCase{"no_income", "revenus = 0\n" + std::string(smallLoan),
            "« offre.toml », ligne 1, clé « revenus » : le montant doit être d'au moins un centime"},
        ErrorCase{"charges_negative", "revenus = 4000\ncharges = \"-1 €\"\n" + std::string(smallLoan),
            "« offre.toml », ligne 2, clé « charges » : le montant doit être positif ou nul"},
        ErrorCase{"income_after_a_table", std::string(smallLoan) + "revenus = 4000\n",
            "« offre.toml », ligne 5, [[pret]] n° 1, clé « revenus » : clé inconnue ; les clés possibles "
            "sont "
            "nom, capital, taux, mensualite, duree, periodicite, differe, type_taux"},
        ErrorCase{"compulsory_not_boolean",
            "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n[[assure]]\nmontant = 5\nobligatoire = "
            "\"oui\"\n",
            "« offre.toml », ligne 7, [[assure]] n° 1, clé « obligatoire » : true ou false est attendu"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace morvanel
