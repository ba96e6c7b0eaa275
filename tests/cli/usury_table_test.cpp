// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the usury thresholds' table: the table shipped in dist/, some of
// its thresholds against the figures typed here from their published
// sources (the Journal officiel's notices and the Banque de France's tables
// as reproduced by the pages named), its periods one after the other; the
// refusals of a malformed table, naming the file, the line and the column;
// and the verdicts' French texts.
#include "cli/usury_table.h"

#include "cli/usury_texts.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

namespace morvanel {
namespace {

using test::PrintTo;
using Category = UsuryCategory;

const UsuryTable& ShippedTable()
{
    static const UsuryTableReading reading = LoadUsuryTable(std::string_view(USURY_TABLE));
    EXPECT_TRUE(reading.table) << reading.error;
    static const UsuryTable empty;
    return reading.table ? *reading.table : empty;
}

struct PublishedCase {
    const char* name;
    CalendarDate date;
    Category category;
    std::int32_t hundredths; // as published
};

class PublishedThresholds : public testing::TestWithParam<PublishedCase> { };

TEST_P(PublishedThresholds, AreThoseOfTheShippedTable)
{
    const PublishedCase& c = GetParam();
    const UsuryVerdict verdict = JudgeUsury(ShippedTable(), c.category, c.date, 0);
    EXPECT_EQ(verdict.status, UsuryVerdict::Status::Below);
    EXPECT_EQ(verdict.thresholdHundredths, c.hundredths);
}

INSTANTIATE_TEST_SUITE_P(Usury, PublishedThresholds,
    testing::Values(
        // Banque de France, 1st quarter 2026 (immopret.fr, partners-finances.fr, boursedescredits.com).
        PublishedCase{"q1_2026_home_20_years", {2026, 2, 1}, Category::HomeFixed20YearsAndMore, 513},
        PublishedCase{"q1_2026_bridging", {2026, 3, 31}, Category::Bridging, 615},
        PublishedCase{"q1_2026_consumer_3000", {2026, 1, 1}, Category::ConsumerUpTo3000, 2356},
        // Notice of 26 September 2025, JO of 30 September (empruntis.com, boursedescredits.com, moneyvox.fr).
        PublishedCase{"q4_2025_consumer_above_6000", {2025, 11, 2}, Category::ConsumerAbove6000, 873},
        PublishedCase{"q4_2025_variable", {2025, 10, 1}, Category::HomeVariable, 525},
        // Notice of 26 December 2023, JO of 29 December (inc-conso.fr, dinoowi.com).
        PublishedCase{"q1_2024_home_under_10_years", {2024, 1, 15}, Category::HomeFixedUnder10Years, 453},
        // September 2023 (cbanque.com, lafinancepourtous.com, ymanci.fr).
        PublishedCase{"september_2023_home_10_to_20", {2023, 9, 30}, Category::HomeFixed10To20Years, 528},
        // March 2023, notice of 25 February 2023 (cbanque.com, journaldeleconomie.fr).
        PublishedCase{"march_2023_consumer_6000", {2023, 3, 1}, Category::Consumer3000To6000, 1060},
        // January 2023, the 1st quarter's (editions-legislatives.fr, capitaine-credit.com, agefi.fr).
        PublishedCase{"january_2023_consumer_3000", {2023, 1, 31}, Category::ConsumerUpTo3000, 2104},
        // 4th quarter 2022 (diligentia.fr's copy of the notice, responis.fr, meilleurtaux.com).
        PublishedCase{"q4_2022_home_20_years", {2022, 10, 1}, Category::HomeFixed20YearsAndMore, 305},
        PublishedCase{"q4_2022_consumer_6000", {2022, 12, 31}, Category::Consumer3000To6000, 1013},
        // 3rd quarter 2022 (desfosses-moreau-notaires-larochelle.fr, boursier.com).
        PublishedCase{"q3_2022_home_under_10_years", {2022, 8, 15}, Category::HomeFixedUnder10Years, 260},
        // 2nd quarter 2022 (lafinancepourtous.com, lepointveterinaire.fr).
        PublishedCase{"q2_2022_bridging", {2022, 4, 1}, Category::Bridging, 287},
        // 1st quarter 2022, notice of 26 December 2021 (saphir-financements.com, lafinancepourtous.com).
        PublishedCase{"q1_2022_home_under_10_years", {2022, 3, 31}, Category::HomeFixedUnder10Years, 244},
        // 4th quarter 2021 (cercledelepargne.com, saphir-financements.com).
        PublishedCase{"q4_2021_variable", {2021, 11, 1}, Category::HomeVariable, 229},
        // 2nd quarter 2021 (notaires2normandie.com, boursedescredits.com).
        PublishedCase{"q2_2021_consumer_3000", {2021, 4, 1}, Category::ConsumerUpTo3000, 2107},
        // 1st quarter 2021 (iedom.fr, cbanque.com).
        PublishedCase{"q1_2021_home_20_years", {2021, 1, 1}, Category::HomeFixed20YearsAndMore, 267}),
    [](const auto& info) { return std::string(info.param.name); });

// A threshold is the average effective rate of its category plus a third,
// rounded to the hundredth (L314-6). The averages here are those the same
// publications give beside the thresholds: the 1st quarter 2021's for
// 1 April 2021 (notaires2normandie.com), the 3rd quarter 2021's for
// 1 October 2021 (cercledelepargne.com), the 4th quarter 2022's for
// January 2023 (capitaine-credit.com), the three months before 1 March and
// 1 April 2023 and 1 September 2023 (cbanque.com), before 1 December 2023
// (Banque de France), 1 October 2024 and 1 October 2025 (moneyvox.fr).
struct AverageCase {
    CalendarDate date;
    std::array<std::optional<std::int32_t>, usuryCategoryCount> averageHundredths;
};

TEST(Usury, ShippedThresholdsAreThePublishedAveragesPlusAThird)
{
    using A = std::optional<std::int32_t>;
    const std::array<AverageCase, 9> cases{{
        {{2021, 4, 1}, {A(1580), 743, 392, 189, 189, 195, 190, 229}},
        {{2021, 10, 1}, {A(1587), 742, 374, 182, 179, 181, 172, 216}},
        {{2023, 1, 1}, {A(1578), 791, 434, 256, 265, 268, {}, {}}},
        {{2023, 3, 1}, {A(1543), 795, 461, 275, 290, 300, 284, 308}},
        {{2023, 4, 1}, {A(1587), 832, 471, 279, 307, 318, 302, 323}},
        {{2023, 9, 1}, {A(), {}, {}, 317, 396, 417, 385, 415}},
        {{2023, 12, 1}, {A(1644), 954, 539, {}, {}, {}, {}, {}}},
        {{2024, 10, 1}, {A(), {}, {}, 347, 452, 439, 449, 501}},
        {{2025, 10, 1}, {A(), {}, {}, 317, 353, 382, 394, 466}},
    }};
    int checked = 0;
    for (const AverageCase& c : cases) {
        for (std::size_t category = 0; category < usuryCategoryCount; ++category) {
            const auto average = c.averageHundredths[category];
            if (!average)
                continue;
            const UsuryVerdict verdict
                = JudgeUsury(ShippedTable(), static_cast<Category>(category), c.date, 0);
            // × 4/3, rounded half up: (8 × average + 3) / 6 in whole hundredths.
            EXPECT_EQ(verdict.thresholdHundredths, (8 * *average + 3) / 6)
                << c.date.year << "-" << c.date.month << ", category " << category;
            ++checked;
        }
    }
    EXPECT_EQ(checked, 56);
}

// Each quarter of 2021 and 2022, each month of 2023, then each quarter to
// the 1st of 2026, one after the other.
TEST(Usury, ShippedPeriodsFollowEachOtherFromJanuary2021)
{
    const UsuryTable& table = ShippedTable();
    ASSERT_EQ(table.size(), 8U + 12U + 9U);
    EXPECT_EQ(table.front().first, (CalendarDate{2021, 1, 1}));
    EXPECT_EQ(table.back().last, (CalendarDate{2026, 3, 31}));
    for (std::size_t index = 1; index < table.size(); ++index) {
        const CalendarDate& last = table[index - 1].last;
        const CalendarDate next = last.day == DaysInMonth(last.year, last.month) && last.month == 12
            ? CalendarDate{last.year + 1, 1, 1}
            : CalendarDate{last.year, last.month + 1, 1};
        EXPECT_EQ(table[index].first, next) << table[index].source;
        EXPECT_FALSE(table[index].source.empty());
    }
}

constexpr std::string_view header
    = "debut;fin;conso_3000;conso_6000;conso_plus_6000;immo_fixe_moins_10_ans;immo_fixe_10_20_ans;"
      "immo_fixe_20_ans;immo_variable;relais;source\n";
constexpr std::string_view goodLine = "2026-01-01;2026-03-31;23,56;15,87;8,67;4,12;4,59;5,13;4,99;6,15;BdF\n";

struct MalformedCase {
    const char* name;
    std::string text;
    const char* error;
};

class MalformedTables : public testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedTables, AreRefusedNamingTheFileAndTheLine)
{
    const MalformedCase& c = GetParam();
    const UsuryTableReading reading = ReadUsuryTable(c.text, "seuils.csv");
    EXPECT_FALSE(reading.table);
    EXPECT_EQ(reading.error, c.error);
}

std::string Table(std::string_view lines)
{
    return "# une table\n" + std::string(header) + std::string(lines);
}

INSTANTIATE_TEST_SUITE_P(Usury, MalformedTables,
    testing::Values(
        MalformedCase{"header", "debut;fin\n" + std::string(goodLine),
            "« seuils.csv », ligne 1 : l'en-tête doit être debut;fin;conso_3000;conso_6000;conso_plus_6000;"
            "immo_fixe_moins_10_ans;immo_fixe_10_20_ans;immo_fixe_20_ans;immo_variable;relais;source"},
        MalformedCase{"date", Table("2026-13-01;2026-03-31;;;;;;;;;BdF\n"),
            "« seuils.csv », ligne 3, colonne debut : « 2026-13-01 » n'est pas une date comme 2026-01-01"},
        MalformedCase{"end_before_start", Table("2026-03-01;2026-02-28;;;;;;;;;BdF\n"),
            "« seuils.csv », ligne 3, colonne fin : la fin de la période vient avant son début"},
        MalformedCase{"three_decimals", Table("2026-01-01;2026-03-31;;;;;;;;6,155;BdF\n"),
            "« seuils.csv », ligne 3, colonne relais : « 6,155 » n'est pas un seuil en %, comme 5,13, à deux "
            "décimales au plus"},
        MalformedCase{"percent_sign", Table("2026-01-01;2026-03-31;;;;;;5,13 %;;;BdF\n"),
            "« seuils.csv », ligne 3, colonne immo_fixe_20_ans : « 5,13 % » n'est pas un seuil en %, comme "
            "5,13, à deux décimales au plus"},
        MalformedCase{"zero_percent", Table("2026-01-01;2026-03-31;0,00;;;;;;;;BdF\n"),
            "« seuils.csv », ligne 3, colonne conso_3000 : un seuil est au-dessus de 0 % et au-dessous de "
            "100 %"},
        MalformedCase{"no_source", Table("2026-01-01;2026-03-31;;;;;;;;;\n"),
            "« seuils.csv », ligne 3, colonne source : la source des seuils de la période manque"},
        MalformedCase{"fields", Table("2026-01-01;2026-03-31;5,13;BdF\n"),
            "« seuils.csv », ligne 3 : 4 champs au lieu de 11, séparés par « ; »"},
        MalformedCase{"overlap", Table(std::string(goodLine) + "2026-03-31;2026-06-30;;;;;;;;;BdF\n"),
            "« seuils.csv », ligne 4, colonne debut : les périodes doivent se suivre sans se chevaucher"},
        MalformedCase{"no_period", Table(""), "« seuils.csv », ligne 2 : la table n'a aucune période"}),
    [](const auto& info) { return std::string(info.param.name); });

// Comments, blank lines, CR LF and a byte order mark pass; « 5.1 » is 5,10 %.
TEST(Usury, ReadsATableAsSpreadsheetsSaveIt)
{
    const std::string text = "\xEF\xBB\xBF" + std::string(header).insert(header.size() - 1, "\r")
        + "\n2026-04-01;2026-06-30;;;;;;5.1;;;\"Avis; JO\"\r\n";
    const UsuryTableReading reading = ReadUsuryTable(text, "seuils.csv");
    ASSERT_TRUE(reading.table) << reading.error;
    ASSERT_EQ(reading.table->size(), 1U);
    const UsuryPeriod& period = reading.table->front();
    EXPECT_EQ(period.thresholdHundredths[static_cast<std::size_t>(Category::HomeFixed20YearsAndMore)], 510);
    EXPECT_FALSE(period.thresholdHundredths[static_cast<std::size_t>(Category::Bridging)]);
    EXPECT_EQ(period.source, "Avis; JO");
}

TEST(Usury, AFileThatCannotBeReadIsNamed)
{
    const UsuryTableReading reading = LoadUsuryTable(std::string_view("/nonexistent/seuils.csv"));
    EXPECT_FALSE(reading.table);
    EXPECT_EQ(reading.error,
        "la table des seuils de l'usure « /nonexistent/seuils.csv » ne peut pas être lue : le fichier "
        "n'existe pas");
}

TEST(Usury, PeriodsAreNamedAsTheNoticesNameThem)
{
    UsuryPeriod period;
    period.first = {2026, 1, 1};
    period.last = {2026, 3, 31};
    EXPECT_EQ(UsuryPeriodText(period), "au 1er trimestre 2026");
    period.first = {2025, 10, 1};
    period.last = {2025, 12, 31};
    EXPECT_EQ(UsuryPeriodText(period), "au 4e trimestre 2025");
    period.first = {2023, 2, 1};
    period.last = {2023, 2, 28};
    EXPECT_EQ(UsuryPeriodText(period), "en février 2023");
    EXPECT_EQ(UsuryPeriodName(period), "février 2023");
    period.last = {2023, 2, 27};
    EXPECT_EQ(UsuryPeriodText(period), "du 01/02/2023 au 27/02/2023");
}

TEST(Usury, VerdictsSayWhatTheyJudge)
{
    UsuryPeriod period;
    period.first = {2026, 1, 1};
    period.last = {2026, 3, 31};
    UsuryVerdict verdict;
    verdict.status = UsuryVerdict::Status::Below;
    verdict.category = Category::HomeFixed20YearsAndMore;
    verdict.date = {2026, 2, 1};
    verdict.period = &period;
    verdict.thresholdHundredths = 513;
    verdict.marginHundredths = 105;
    EXPECT_EQ(UsuryVerdictText(verdict, ","),
        "sous le seuil de l'usure (5,13 % au 1er trimestre 2026, prêts immobiliers à taux fixe de 20 ans et "
        "plus) : marge 1,05 point");
    verdict.status = UsuryVerdict::Status::Above;
    verdict.category = Category::ConsumerUpTo3000;
    verdict.thresholdHundredths = 2356;
    verdict.marginHundredths = -452;
    EXPECT_EQ(UsuryVerdictText(verdict, ","),
        "au-dessus du seuil de l'usure (23,56 % au 1er trimestre 2026, crédits à la consommation de "
        "3\u202F000 € "
        "ou moins) : dépassement 4,52 points");
    verdict.status = UsuryVerdict::Status::AfterTable;
    verdict.date = {2026, 5, 15};
    EXPECT_EQ(UsuryVerdictText(verdict, ","),
        "le 15/05/2026 vient après la dernière période de la table des seuils (1er trimestre 2026) : rien "
        "n'est jugé ; --seuils FICHIER lit une table plus récente");
    verdict.status = UsuryVerdict::Status::NoThreshold;
    verdict.category = Category::Bridging;
    EXPECT_EQ(UsuryVerdictText(verdict, ","),
        "la table n'a pas de seuil pour les prêts relais au 1er trimestre 2026 : rien n'est jugé");
}

} // namespace
} // namespace morvanel
