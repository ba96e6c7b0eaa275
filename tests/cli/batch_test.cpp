// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the lot command on small files.
#include "cli/batch.h"

#include "cli/line_blocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {
namespace {

// One run of lot on a text, with what it wrote and returned.
class Batch : public testing::Test {
protected:
    int Run(const std::string& input, bool window = false)
    {
        std::istringstream in(input);
        BatchOptions options;
        options.window = window;
        return RunBatch(in, out, err, options);
    }
    std::ostringstream out;
    std::ostringstream err;
};

// The figures before the costs, and the legal rates after them: without
// costs, the nominal and the actuarial rates.
constexpr std::string_view figures
    = "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent";
constexpr std::string_view startFigures = "50000;480;120;0,239858;2,8783;2,9166;7600,00;15,2000";
// The erreur column ends every row, empty when the line has its figures.
const std::string header = std::string(figures) + ";teg;taeg;erreur";
const std::string startRow = std::string(startFigures) + ";2,8783;2,9166;";

// The second loan's period rate and TAEG, 0.617365 % and 7.6652 %, come from a
// bisection of the annuity equation in 50-digit decimal arithmetic; its bank
// schedule at that rate closes with 799,86, so 91 999,86 of interest.
TEST_F(Batch, ComputesEveryLineInOrder)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n50000;480;120;mois\n\"100 000\";800;20;année\n"), 0);
    EXPECT_EQ(out.str(),
        std::string(header) + "\n" + startRow + "\n"
            + "100000;800;240;0,617365;7,4084;7,6652;92000,00;92,0000;7,4084;7,6652;\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(Batch, TakesASpreadsheetsByteOrderMarkAndLineEnds)
{
    EXPECT_EQ(Run("\xef\xbb\xbf"
                  "capital;mensualite;duree;unite\r\n50 000;480,00;10;annee\r\n"),
        0);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n");
}

// A spreadsheet's « sep=; » line, then the header; data lines that end with
// the separator, as exports write them.
TEST_F(Batch, TakesTheSeparatorLineAndTrailingSeparators)
{
    EXPECT_EQ(Run("sep=;\r\ncapital;mensualite;duree;unite;\r\n50000;480;120;mois;\r\n50000;480;120;mois\r\n"
                  "50000;480;120;mois;;\r\n1;2;3;mois;4\r\n"),
        1);
    EXPECT_EQ(out.str(),
        std::string(header) + "\n" + startRow + "\n" + startRow + "\n" + startRow
            + "\n;;;;;;;;;;5 champs au lieu de 4\n");
    EXPECT_EQ(err.str(), "morvanel-calcul : ligne 6 : 5 champs au lieu de 4\n");
}

// An export's header read by its words, said once, with the unit it gives;
// its « Total » line is no loan, its entries as written.
TEST_F(Batch, ReadsABrokersHeaderAndTotal)
{
    EXPECT_EQ(Run("Client;Capital emprunté;Échéance;Durée (ans)\nA;50 000;480;10\nTotal;50 000;480;\n"), 0);
    EXPECT_EQ(
        out.str(), "Client;" + std::string(header) + "\nA;" + startRow + "\nTotal;50 000;480;;;;;;;;;\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : colonnes lues : « Capital emprunté » comme capital, « Échéance » comme "
        "mensualite, "
        "« Durée (ans) » comme duree en ans ; recopiées telles quelles : « Client »\n"
        "morvanel-calcul : ligne 3 : ligne de total, recopiée sans chiffres\n");
}

TEST_F(Batch, AddsTheCostColumnsWhenTheFileHasThem)
{
    EXPECT_EQ(
        Run("duree;capital;mensualite;unite;frais;assurance\n120;50000;480;;500;10\n120;50000;480;mois;;\n"),
        0);
    EXPECT_EQ(out.str(),
        std::string(figures)
            + ";frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;erreur\n"
            + std::string(startFigures) + ";500;10;9300,00;59300,00;3,5222;3,5796;3,1326;0,4470;\n"
            + std::string(startFigures) + ";0;0;7600,00;57600,00;2,8783;2,9166;2,9166;0,0000;\n");
}

// A column says whether each line's insurance is optional: then its TEG and
// TAEG are those of the fees alone, 3,0885 and 3,1326 % (legal_rates.py
// works both out again); its TAEA still shows the insurance.
TEST_F(Batch, TakesAnOptionalInsuranceColumn)
{
    EXPECT_EQ(Run("capital;mensualite;duree;frais;assurance;assurance_facultative\n"
                  "50000;480;120;500;10;oui\n50000;480;120;500;10;non\n50000;480;120;500;10;peut-être\n"),
        1);
    EXPECT_EQ(out.str(),
        std::string(figures)
            + ";frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;erreur\n"
            + std::string(startFigures) + ";500;10;9300,00;59300,00;3,0885;3,1326;3,1326;0,4470;\n"
            + std::string(startFigures) + ";500;10;9300,00;59300,00;3,5222;3,5796;3,1326;0,4470;\n"
            + "50000;480;120;;;;;;500;10;;;;;;;la valeur « peut-être » de la colonne assurance_facultative "
              "n'est "
              "ni oui ni non\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 4 : la valeur « peut-être » de la colonne assurance_facultative n'est ni "
        "oui "
        "ni non\n");
}

// Every line read has its row; those without figures have their entries as
// written, when the line has the header's fields, and their reason, in their
// erreur column and after their line number; the others are still computed.
TEST_F(Batch, ReportsTheLinesWithoutFiguresAndGoesOn)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n"
                  "abc;480;120;mois\n"
                  "50000;400;120;mois\n"
                  "\n"
                  "50000;480;120\n"
                  "\"50000;480;120;mois\n"
                  "50000;480;120;semaine\n"
                  "50000;480;120;mois"),
        1);
    EXPECT_EQ(out.str(),
        std::string(header) + "\n"
            + "abc;480;120;;;;;;;;la valeur « abc » de la colonne capital n'est pas un "
              "nombre\n"
            + "50000;400;120;;;;;;;;Les 120 mensualités de 400,00 font 48 000,00, moins que le capital "
              "emprunté "
              "de 50 000,00 : aucun taux ne peut être calculé. Il faudrait une mensualité d'au moins 416,67 "
              "ou au "
              "moins 125 mensualités.\n"
            + ";;;;;;;;;;\n" + ";;;;;;;;;;3 champs au lieu de 4\n"
            + ";;;;;;;;;;un guillemet n'est pas fermé\n"
            + "50000;480;120;;;;;;;;la valeur « semaine » de la colonne unite n'est pas une unité : mois ou "
              "année\n"
            + startRow + "\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 2 : la valeur « abc » de la colonne capital n'est pas un nombre\n"
        "morvanel-calcul : ligne 3 : Les 120 mensualités de 400,00 font 48 000,00, moins que le capital "
        "emprunté de 50 000,00 : aucun taux ne peut être calculé. Il faudrait une mensualité d'au moins "
        "416,67 ou au moins 125 mensualités.\n"
        "morvanel-calcul : ligne 4 : ligne sans emprunt, recopiée vide\n"
        "morvanel-calcul : ligne 5 : 3 champs au lieu de 4\n"
        "morvanel-calcul : ligne 6 : un guillemet n'est pas fermé\n"
        "morvanel-calcul : ligne 7 : la valeur « semaine » de la colonne unite n'est pas une unité : mois ou "
        "année\n");
}

TEST_F(Batch, LinesWithoutLoansAreNoFailure)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n50000;480;120;mois\n ; ;;\n"), 0);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n;;;;;;;;;;\n");
    EXPECT_EQ(err.str(), "morvanel-calcul : ligne 3 : ligne sans emprunt, recopiée vide\n");
}

// A run of lines without a loan is noted once, however long.
TEST_F(Batch, NotesEachRunOfLinesWithoutLoansOnce)
{
    std::string input = "capital;mensualite;duree;unite\n";
    for (int i = 0; i < 1000; ++i)
        input += i == 500 ? "50000;480;120;mois\n" : ";;;\n";
    EXPECT_EQ(Run(input), 0);
    EXPECT_EQ(err.str(),
        "morvanel-calcul : lignes 2 à 501 : lignes sans emprunt, recopiées vides\n"
        "morvanel-calcul : lignes 503 à 1001 : lignes sans emprunt, recopiées vides\n");
}

// A buffer that gives its text, then fails as a disk would.
class FailingInput : public std::streambuf {
public:
    explicit FailingInput(std::string text) : text(std::move(text))
    {
        setg(this->text.data(), this->text.data(), this->text.data() + this->text.size());
    }

protected:
    int_type underflow() override { throw std::ios_base::failure("lecture"); }

private:
    std::string text;
};

TEST_F(Batch, SaysAfterHowManyLinesTheInputFailed)
{
    FailingInput buffer("capital;mensualite;duree;unite\n50000;480;120;mois\n50000;480;");
    std::istream in(&buffer);
    BatchOptions options;
    options.inputName = "le fichier « offres.csv »";
    EXPECT_EQ(RunBatch(in, out, err, options), 2);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : impossible de lire le fichier « offres.csv » après 2 lignes : erreur "
        "d'entrée-sortie\n");
}

// The files people have: a header of capitals and accents, a column of the
// file's own carried through first, a tab or a comma between the fields,
// lines ended by CR alone.
TEST_F(Batch, ReadsTheFilesPeopleHave)
{
    const std::string rows = std::string(header) + "\n" + startRow + "\n";
    const struct {
        const char* name;
        std::string input;
        std::string output;
    } cases[] = {
        {"AccentedHeader", "Capital;Mensualité;Durée;Unité\n50 000;480;10;Années\n", rows},
        {"OwnColumn", "nom;capital;mensualite;duree\n\"Dupont; Jean\";50000;480;120\n",
            "nom;" + std::string(header) + "\n\"Dupont; Jean\";" + startRow + "\n"},
        {"Tabs", "capital\tmensualite\tduree\n50 000\t480,00\t120\n", rows},
        {"OldMacLineEnds", "capital;mensualite;duree\r50000;480;120\r", rows},
        {"Commas", "Capital,Mensualite,Duree,Unite\n50000,480.00,10,an\n\"50 000\",\"480,00\",120,mois\n",
            rows + startRow + "\n"},
    };
    for (const auto& c : cases) {
        out.str("");
        err.str("");
        EXPECT_EQ(Run(c.input), 0) << c.name << ": " << err.str();
        EXPECT_EQ(out.str(), c.output) << c.name;
        EXPECT_EQ(err.str(), "") << c.name;
    }
}

// A file saved in Windows-1252 keeps its « année » rows, and says so once.
TEST_F(Batch, ReadsWindows1252)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n50000;480;10;ann\xe9"
                  "e\n50000;480;10;Ann\xc9"
                  "es\n"),
        0);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n" + startRow + "\n");
    EXPECT_EQ(err.str(), "morvanel-calcul : l'entrée n'est pas en UTF-8 : lu en Windows-1252\n");
}

// With a taux column, each line finds the one value it leaves empty.
TEST_F(Batch, FindsTheTermLeftOutAtTheContractRate)
{
    EXPECT_EQ(Run("ref;capital;mensualite;duree;taux\n"
                  "a;10000;;12;5\n"
                  "b;;856,07;12;5\n"
                  "c;10000;856,07;;5\n"
                  "d;50000;480;120;\n"
                  "e;10000;856,07;12;5\n"),
        1);
    EXPECT_EQ(out.str(),
        "ref;capital;mensualite;derniere_mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_"
        "interets;interets_pourcent;teg;taeg;erreur\n"
        "a;10000;856,07;856,12;12;0,416667;5,0000;5,1160;272,89;2,7289;5,0000;5,1160;\n"
        "b;9999,95;856,07;856,07;12;0,416667;5,0000;5,1161;272,89;2,7289;5,0000;5,1161;\n"
        "c;10000;856,07;0,05;13;0,416667;5,0000;5,1160;272,89;2,7289;5,0000;5,1160;\n"
        "d;50000;480;480,00;120;0,239858;2,8783;2,9166;7600,00;15,2000;2,8783;2,9166;\n"
        "e;10000;856,07;;12;;;;;;;;la ligne donne le capital, la mensualité, la durée et le taux : laissez "
        "vide la valeur à calculer\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 6 : la ligne donne le capital, la mensualité, la durée et le taux : laissez "
        "vide la valeur à calculer\n");
}

// The window's figures come only when asked for; its failures are notes. At
// 416,70 the charges are 4 for 50 000 over 120 months: the rate r has
// n r ≈ 2 (n P / C − 1) / (n + 1), 0,000132 % a month, which the window's
// search cannot reach in its passes.
TEST_F(Batch, AddsTheWindowsFiguresWhenAsked)
{
    EXPECT_EQ(Run("capital;mensualite;duree\n50000;480;120\n50000;416,70;120\n", true), 0);
    EXPECT_EQ(out.str(),
        std::string(figures)
            + ";teg;taeg;teg_fenetre;iterations;mensualite_verifiee;total_frais;frais_pourcent;"
              "erreur\n"
            + std::string(startFigures) + ";2,8783;2,9166"
            + ";2,8783;92;480,00;7600,00;15,2000;\n50000;416,7;120;0,000132;0,0016;0,0016;4,00;0,0080;0,0016;"
              "0,0016;;;;;;\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 3 : calcul de la fenêtre : La recherche du taux n'a pas abouti en "
        "32\u00a0767 "
        "itérations : les frais de l'emprunt sont trop faibles. Augmentez la mensualité.\n");
}

// The threads share out the lines, and the outputs stay the same, byte for
// byte: runs of blank lines across the chunks of lines, messages, a note of
// the reading, lines of every question.
TEST(BatchThreads, GiveTheOutputOfOneThread)
{
    std::string input = "nom;capital;mensualite;duree;taux;frais\n";
    for (int i = 0; i < 2'000; ++i) {
        const std::string name = "l" + std::to_string(i);
        if (i % 97 < 9 || (i > 500 && i < 530))
            input += ";;;;;\n";
        else if (i % 13 == 0)
            input += name + ";50000;400;120;;\n";
        else if (i % 11 == 0)
            input += name + ";50.000;480;120;;\n";
        else if (i == 1'234)
            input += name + "\xe9;50000;480;120;;\n";
        else if (i % 7 == 0)
            input += name + ";10000;;" + std::to_string(12 + i % 100) + ";5;100\n";
        else
            input += name + ";" + std::to_string(1'000 + i) + ";" + std::to_string(20 + i % 50) + ";120;;\n";
    }
    std::string expectedOut;
    std::string expectedErr;
    for (const std::size_t threads : {1U, 2U, 7U}) {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        BatchOptions options;
        options.threads = threads;
        EXPECT_EQ(RunBatch(in, out, err, options), 1) << threads;
        if (threads == 1) {
            expectedOut = out.str();
            expectedErr = err.str();
            EXPECT_NE(expectedErr.find("lignes 503 à 531"), std::string::npos) << expectedErr;
            EXPECT_NE(expectedErr.find("Windows-1252"), std::string::npos) << expectedErr;
            continue;
        }
        EXPECT_EQ(out.str(), expectedOut) << threads;
        EXPECT_EQ(err.str(), expectedErr) << threads;
    }
}

TEST_F(Batch, HeaderAloneGivesTheHeader)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n"), 0);
    EXPECT_EQ(out.str(), std::string(header) + "\n");
}

TEST_F(Batch, NoHeaderOfLoansIsUnusable)
{
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(
        err.str(), "morvanel-calcul : l'entrée est vide : il lui faut l'en-tête capital;mensualite;duree\n");
    err.str("");
    EXPECT_EQ(Run("50000;480;120;mois\n"), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with("morvanel-calcul : ligne 1 : la première ligne n'est pas un en-tête"))
        << err.str();
    err.str("");
    EXPECT_EQ(Run("sep=;\n"), 2);
    EXPECT_EQ(err.str(),
        "morvanel-calcul : l'entrée n'a pas d'en-tête après « sep= » : il lui faut l'en-tête "
        "capital;mensualite;duree\n");
    err.str("");
    EXPECT_EQ(Run("sep=;\n50000;480;120\n"), 2);
    EXPECT_TRUE(err.str().starts_with("morvanel-calcul : ligne 2 : la première ligne n'est pas un en-tête"))
        << err.str();
}

} // namespace
} // namespace morvanel

namespace morvanel {
namespace {

// A line beyond the longest is refused with its number and its length, and
// the lines after it are read on, whatever its line end.
TEST_F(Batch, RefusesALineBeyondTheLongestAndReadsOn)
{
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        out.str("");
        err.str("");
        const std::string tooLong(longestLine + 1, '9');
        EXPECT_EQ(Run("capital;mensualite;duree" + end + tooLong + end + "50000;480;120" + end), 1);
        // The refused line's row: its fields empty, as many as the header's,
        // and its reason in the erreur column.
        const std::string emptyRow(
            static_cast<std::size_t>(std::ranges::count(std::string_view(header), ';')), ';');
        EXPECT_EQ(out.str(),
            std::string(header) + "\n" + emptyRow + "1 048 577 caractères, au-delà de 1 048 576\n" + startRow
                + "\n");
        EXPECT_EQ(err.str(), "morvanel-calcul : ligne 2 : 1 048 577 caractères, au-delà de 1 048 576\n");
    }
}

// Characters, not bytes, make a line's length: the longest line of « é » is
// twice as many bytes, and is read.
TEST_F(Batch, CountsTheCharactersOfALongLine)
{
    std::string name;
    for (std::size_t i = 0; i + 20 < longestLine; ++i)
        name += "é";
    EXPECT_EQ(Run("nom;capital;mensualite;duree\n" + name + ";50000;480;120\n"), 0);
    EXPECT_EQ(err.str(), "");
    EXPECT_TRUE(out.str().ends_with(";" + std::string(startRow) + "\n"));
}

TEST_F(Batch, AFirstLineBeyondTheLongestIsNoHeader)
{
    EXPECT_EQ(Run(std::string(5 * longestLine, '\0')), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 1 : plus de 1 048 576 caractères sans fin de ligne : ce n'est pas "
        "l'en-tête d'un fichier d'emprunts\n");
}

// What a stream hands its buffer: each write, and each flush.
class WriteLog : public std::streambuf {
public:
    std::vector<std::string> writes;
    int flushes = 0;

protected:
    std::streamsize xsputn(const char* text, std::streamsize size) override
    {
        writes.emplace_back(text, static_cast<std::size_t>(size));
        return size;
    }
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof()))
            writes.emplace_back(1, traits_type::to_char_type(c));
        return traits_type::not_eof(c);
    }
    int sync() override
    {
        ++flushes;
        return 0;
    }
};

// Each message goes out whole, in one write, and thousands of them take a
// few writes and flushes, as the rows do.
TEST(BatchMessages, GoOutWholeAndBufferedAsTheRows)
{
    std::string input = "capital;mensualite;duree\n";
    for (int i = 0; i < 5'000; ++i)
        input += i % 2 == 0 ? "50.000;480;120\n" : "x\n";
    for (const std::size_t threads : {1U, 4U}) {
        std::istringstream in(input);
        WriteLog outLog;
        WriteLog errLog;
        std::ostream out(&outLog);
        std::ostream err(&errLog);
        BatchOptions options;
        options.threads = threads;
        EXPECT_EQ(RunBatch(in, out, err, options), 1);
        std::string told;
        for (const std::string& write : errLog.writes) {
            EXPECT_TRUE(write.starts_with("morvanel-calcul : ligne ")) << write;
            EXPECT_TRUE(write.ends_with("\n")) << write;
            told += write;
        }
        EXPECT_EQ(std::ranges::count(told, '\n'), 5'000);
        EXPECT_LT(errLog.writes.size(), 100U) << threads;
        EXPECT_LT(outLog.flushes, 100) << threads;
    }
}

// A buffer that takes a few bytes, then fails as a full disk does.
class FullAfter : public std::streambuf {
public:
    explicit FullAfter(std::size_t room) : room(room) { }

protected:
    std::streamsize xsputn(const char*, std::streamsize size) override
    {
        const auto taken = std::min(room, static_cast<std::size_t>(size));
        room -= taken;
        return static_cast<std::streamsize>(taken);
    }
    int_type overflow(int_type c) override
    {
        return room-- > 0 ? traits_type::not_eof(c) : traits_type::eof();
    }

private:
    std::size_t room;
};

// Once the output fails, nothing more is told but that: no message of the
// lines after, however many are waiting.
TEST(BatchOutputFault, StopsTheCommandAtOnce)
{
    std::string input = "capital;mensualite;duree\n";
    for (int i = 0; i < 20'000; ++i)
        input += "x\n";
    for (const std::size_t threads : {1U, 4U}) {
        std::istringstream in(input);
        FullAfter full(100);
        std::ostream out(&full);
        std::ostringstream err;
        BatchOptions options;
        options.threads = threads;
        EXPECT_EQ(RunBatch(in, out, err, options), 3);
        EXPECT_EQ(err.str(), "morvanel-calcul : impossible d'écrire les résultats : erreur d'entrée-sortie\n")
            << threads;
    }
}

} // namespace
} // namespace morvanel
