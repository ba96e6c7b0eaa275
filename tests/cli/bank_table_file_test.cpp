// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of reading a bank's table: the names exports give its columns, the
// separators, encodings and amounts of lot's files, the lines passed over,
// and the messages of what cannot be read.
#include "cli/bank_table_file.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvanel {
namespace {

using test::PrintTo;

BankTableReading Read(const std::string& text)
{
    std::istringstream in(text);
    return ReadBankTable(in, "le fichier « banque.csv »");
}

// Every table below holds these two instalments of 1 000,00 at 12 % over
// 3 months (calc's tests work them by hand).
void ExpectTwoInstalments(const BankTableReading& reading)
{
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.rows.size(), 2U);
    EXPECT_EQ(reading.rows[0].payment, 34002);
    EXPECT_EQ(reading.rows[0].interest, 1000);
    EXPECT_EQ(reading.rows[0].capitalRepaid, 33002);
    EXPECT_EQ(reading.rows[0].capitalOwed, 66998);
    EXPECT_EQ(reading.rows[1].interest, 670);
    EXPECT_EQ(reading.rows[1].capitalOwed, 33666);
}

struct ExportCase {
    const char* name;
    std::string text;
    bool numbered;
    bool dated;
};

class Export : public testing::TestWithParam<ExportCase> { };

TEST_P(Export, GivesTheInstalments)
{
    const BankTableReading reading = Read(GetParam().text);
    ExpectTwoInstalments(reading);
    EXPECT_EQ(reading.rows[1].number.has_value(), GetParam().numbered);
    EXPECT_EQ(reading.rows[1].date.has_value(), GetParam().dated);
    if (GetParam().numbered) {
        EXPECT_EQ(reading.rows[1].number, 2);
    }
    if (GetParam().dated) {
        EXPECT_EQ(reading.rows[1].date, (CalendarDate{2025, 3, 10}));
    }
}

INSTANTIATE_TEST_SUITE_P(BanksAndSpreadsheets, Export,
    testing::Values(ExportCase{"OwnNames",
                        "numero;echeance;interets;capital_rembourse;capital_restant\n"
                        "1;340,02;10,00;330,02;669,98\n2;340,02;6,70;333,32;336,66\n",
                        true, false},
        ExportCase{"BankSite",
            "N°;Date d'échéance;Échéance;Intérêts;Capital amorti;Capital restant dû;Assurance\n"
            "1;10/02/2025;340,02 €;10,00;330,02;669,98;0,00\n2;10/03/2025;340,02 €;6,70;333,32;336,66;0,00\n",
            true, true},
        ExportCase{"DatedOnlyWithUnits",
            "Date;Mensualité (€);Intérêts (€);Amortissement;CRD (EUR)\n"
            "2025-02-10;340,02;10,00;330,02;669,98\n2025-03-10;340,02;6,70;333,32;336,66\n",
            false, true},
        ExportCase{"CommasAndPoints",
            "No,Montant,Interets,Capital,Solde\n"
            "1,340.02,10.00,330.02,669.98\n2,\"340,02\",6.70,333.32,\"336,66\"\n",
            true, false},
        ExportCase{"Tabs",
            "Rang\tÉchéance\tPart intérêts\tPart capital\tCapital restant à rembourser\n"
            "1\t340,02\t10\t330,02\t669,98\n2\t340,02\t6,7\t333,32\t336,66\n",
            true, false},
        ExportCase{"SeparatorLineAndByteOrderMark",
            "\xef\xbb\xbfsep=;\r\nN°;Échéance;Intérêts;Capital amorti;Capital restant dû\r\n"
            "1;340,02;10,00;330,02;669,98\r\n2;340,02;6,70;333,32;336,66\r\n",
            true, false},
        ExportCase{"Windows1252",
            "N\xb0;\xc9"
            "ch\xe9"
            "ance;Int\xe9r\xeats;Capital amorti;Capital restant d\xfb\r"
            "1;340,02;10,00;330,02;669,98\r2;340,02;6,70;333,32;336,66\r",
            true, false},
        ExportCase{"InsuranceIncludedAndAfterTheInstalment",
            "N° d'échéance;Échéance assurance comprise;Part d'intérêts;Part de capital;Capital restant dû "
            "après "
            "échéance\n1;340,02;10,00;330,02;669,98\n2;340,02;6,70;333,32;336,66\n",
            true, false},
        ExportCase{"OtherColumnsPassedOver",
            "N°;Taux;Échéance;Intérêts;Capital amorti;Capital restant dû;Commentaire\n"
            "1;12 %;340,02;10,00;330,02;669,98;\n2;12 %;340,02;6,70;333,32;336,66;relu\n",
            true, false},
        ExportCase{"ReleaseTotalAndBlankLines",
            "N°;Date;Échéance;Intérêts;Capital amorti;Capital restant dû\n"
            "0;10/01/2025;;;;1 000,00\n;10/01/2025;0,00;;;1 "
            "000,00\n;;;;;\n1;10/02/2025;340,02;10,00;330,02;669,98\n"
            "2;10/03/2025;340,02;6,70;333,32;336,66\nSous-total 2025;;680,04;16,70;663,34;\n"
            "Année 2026;;;;;\nCUMUL;;680,04;16,70;663,34;\nTotal;;680,04;16,70;663,34;\n",
            true, true}),
    [](const auto& info) { return info.param.name; });

TEST(ReadBankTable, SaysHowItWasRead)
{
    const BankTableReading reading
        = Read("N\xb0;Date;\xc9"
               "ch\xe9"
               "ance;Int\xe9r\xeats;Capital;CRD;Taux\n"
               "0;10/01/2025;;;;1000;\n1;10/02/2025;340,02;10,00;330,02;669,98;12\n"
               "2;10/03/2025;340,02;6,70;333,32;336,66;12\nTotal;;;16,70;;;\n");
    ExpectTwoInstalments(reading);
    EXPECT_EQ(reading.notes,
        (std::vector<std::string>{"le fichier « banque.csv » n'est pas en UTF-8 : lu en Windows-1252",
            "colonnes lues : « N° » comme numero, « Date » comme date, « Échéance » comme echeance, « "
            "Intérêts » "
            "comme interets, « Capital » comme capital_rembourse, « CRD » comme capital_restant ; laissées "
            "de "
            "côté : « Taux »",
            "2 lignes sans échéance (déblocage, total) laissées de côté"}));
}

TEST(ReadBankTable, KeepsTheInsuranceApart)
{
    const BankTableReading reading
        = Read("N°;Échéance;Intérêts;Capital amorti;Capital restant dû;Assurance\n"
               "1;345,02;10,00;330,02;669,98;5,00\n2;340,02;6,70;333,32;336,66;\n");
    ASSERT_EQ(reading.error, "");
    EXPECT_EQ(reading.rows[0].insurance, 500);
    EXPECT_EQ(PaymentApart(reading.rows[0]), 34002);
    EXPECT_FALSE(reading.rows[1].insurance);
    EXPECT_EQ(reading.rows[1].line, 3);
}

// A PTZ's deferred periods: nothing paid, nothing repaid, and a number.
TEST(ReadBankTable, KeepsANumberedLineOfNothingPaid)
{
    const BankTableReading reading = Read("N°;Échéance;Intérêts;Capital amorti;Capital restant dû;Prêt\n"
                                          "1;0,00;0,00;0,00;40 000,00;2\n2;0,00;0,00;0,00;40 000,00;2\n");
    ASSERT_EQ(reading.error, "");
    ASSERT_EQ(reading.rows.size(), 2U);
    EXPECT_EQ(reading.rows[1].capitalOwed, 4'000'000);
    EXPECT_EQ(reading.rows[1].loan, 2);
}

struct RefusalCase {
    const char* name;
    std::string text;
    std::string error;
};

class Refusal : public testing::TestWithParam<RefusalCase> { };

TEST_P(Refusal, SaysWhatIsWrong)
{
    EXPECT_EQ(Read(GetParam().text).error, GetParam().error);
}

constexpr const char* header = "N°;Échéance;Intérêts;Capital amorti;Capital restant dû\n";
constexpr const char* expected
    = "numero;date;echeance;interets;capital_rembourse;capital_restant;assurance;pret";

INSTANTIATE_TEST_SUITE_P(Tables, Refusal,
    testing::Values(RefusalCase{"Empty", "",
                        "le fichier « banque.csv » n'a pas d'en-tête : il lui faut " + std::string(expected)},
        RefusalCase{"NoInterest", "N°;Échéance;Capital amorti;Capital restant dû\n1;1;1;1\n",
            "le fichier « banque.csv », ligne 1 : il manque la colonne des intérêts ; un en-tête reconnu : "
                + std::string(expected)},
        RefusalCase{"NeitherNumberNorDate", "Échéance;Intérêts;Capital amorti;Capital restant dû\n1;1;1;1\n",
            "le fichier « banque.csv », ligne 1 : il manque la colonne du numéro d'échéance ou de la date ; "
            "un "
            "en-tête reconnu : "
                + std::string(expected)},
        RefusalCase{"TwoInterestColumns", "N°;Échéance;Intérêts;Capital;CRD;Intérêts payés\n",
            "le fichier « banque.csv », ligne 1 : deux colonnes des intérêts : « Intérêts » et « Intérêts "
            "payés »"},
        RefusalCase{"NotAnAmount", std::string(header) + "1;340,02;dix;330,02;669,98\n",
            "le fichier « banque.csv », ligne 2 : colonne des intérêts : « dix » n'est pas un montant"},
        // 9 007 199 254 740 992 / 48 000 cents.
        RefusalCase{"AmountTooLarge", std::string(header) + "1;340,02;10,00;330,02;1 876 499 845,00\n",
            "le fichier « banque.csv », ligne 2 : colonne du capital restant dû : « 1 876 499 845,00 » "
            "dépasse le "
            "plus grand montant d'un tableau, 1 876 499 844,73"},
        RefusalCase{"EmptyAmount", std::string(header) + "1;340,02;10,00;;669,98\n",
            "le fichier « banque.csv », ligne 2 : colonne du capital remboursé : le champ est vide"},
        RefusalCase{"NotANumber", std::string(header) + "1,5;340,02;10,00;330,02;669,98\n",
            "le fichier « banque.csv », ligne 2 : colonne du numéro d'échéance : « 1,5 » n'est pas un numéro "
            "d'échéance"},
        RefusalCase{"NotADate",
            "Date;Échéance;Intérêts;Capital amorti;Capital restant dû\n31/02/2025;1;1;1;1\n",
            "le fichier « banque.csv », ligne 2 : colonne de la date : « 31/02/2025 » n'est pas une date "
            "(2025-03-10 ou 10/03/2025)"},
        RefusalCase{"OpenQuote", std::string(header) + "1;\"340,02;10,00;330,02;669,98\n",
            "le fichier « banque.csv », ligne 2 : un guillemet n'est pas fermé"},
        RefusalCase{"MoreInstalmentsThanALoan",
            [] {
                std::string text = header;
                for (int k = 1; k <= 12'001; ++k)
                    text += std::to_string(k) + ";1;1;0;1\n";
                return text;
            }(),
            "le fichier « banque.csv », ligne 12002 : plus de 12 000 échéances : ce n'est pas le tableau "
            "d'un "
            "prêt"},
        RefusalCase{"NoInstalment", std::string(header) + "0;;;;1000\n",
            "le fichier « banque.csv » n'a aucune ligne d'échéance"}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
