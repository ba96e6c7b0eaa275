// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the lot command on small files.
#include "cli/batch.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace morvanel {
namespace {

// One run of lot on a text, with what it wrote and returned.
class Batch : public testing::Test {
protected:
    int Run(const std::string& input)
    {
        std::istringstream in(input);
        return RunBatch(in, out, err);
    }
    std::ostringstream out;
    std::ostringstream err;
};

constexpr const char* header = "capital;mensualite;mois;teg;iterations;mensualite_verifiee;total_frais;"
                               "frais_pourcent;taux_periode;taeg";
constexpr const char* startRow = "50000;480;120;2,8783;92;480,00;7600,00;15,2000;0,239858;2,9166";

// The second loan's period rate and TAEG, 0.617365 % and 7.6652 %, come from a
// bisection of the annuity equation in 50-digit decimal arithmetic.
TEST_F(Batch, ComputesEveryLineInOrder)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n50000;480;120;mois\n\"100 000\";800;20;année\n"), 0);
    EXPECT_EQ(out.str(),
        std::string(header) + "\n" + startRow + "\n"
            + "100000;800;240;7,4084;20;800,00;92000,00;92,0000;0,617365;7,6652\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(Batch, TakesASpreadsheetsByteOrderMarkAndLineEnds)
{
    EXPECT_EQ(Run("\xef\xbb\xbf"
                  "capital;mensualite;duree;unite\r\n50 000;480,00;10;annee\r\n"),
        0);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n");
}

TEST_F(Batch, AddsTheCostColumnsWhenTheFileHasThem)
{
    EXPECT_EQ(
        Run("duree;capital;mensualite;unite;frais;assurance\n120;50000;480;;500;10\n120;50000;480;mois;;\n"),
        0);
    EXPECT_EQ(out.str(),
        std::string(header) + ";frais;assurance;teg_global;taeg_global;taea\n" + startRow
            + ";500;10;3,5222;3,5796;0,4470\n" + startRow + ";0;0;2,8783;2,9166;0,0000\n");
}

// Every line read has its row; those without figures have their reason, after
// their line number, and the others are still computed.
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
        std::string(header) + "\n" + ";;;;;;;;;\n" + "50000;400;120;;;;;;;\n" + ";;;;;;;;;\n" + ";;;;;;;;;\n"
            + ";;;;;;;;;\n" + ";;;;;;;;;\n" + startRow + "\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : ligne 2 : la valeur « abc » de la colonne capital n'est pas un nombre\n"
        "morvanel-calcul : ligne 3 : La mensualité doit être supérieure à 417 ou le nombre de mensualités "
        "doit "
        "être supérieur à 126\n"
        "morvanel-calcul : ligne 4 : ligne sans emprunt, recopiée vide\n"
        "morvanel-calcul : ligne 5 : 3 champs au lieu de 4\n"
        "morvanel-calcul : ligne 6 : un guillemet n'est pas fermé\n"
        "morvanel-calcul : ligne 7 : la valeur « semaine » de la colonne unite n'est pas une unité : mois ou "
        "année\n");
}

TEST_F(Batch, LinesWithoutLoansAreNoFailure)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n50000;480;120;mois\n ; ;;\n"), 0);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n;;;;;;;;;\n");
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
    EXPECT_EQ(RunBatch(in, out, err, {"le fichier « offres.csv »"}), 2);
    EXPECT_EQ(out.str(), std::string(header) + "\n" + startRow + "\n");
    EXPECT_EQ(err.str(),
        "morvanel-calcul : impossible de lire le fichier « offres.csv » après 2 lignes : erreur "
        "d'entrée-sortie\n");
}

TEST_F(Batch, HeaderAloneGivesTheHeader)
{
    EXPECT_EQ(Run("capital;mensualite;duree;unite\n"), 0);
    EXPECT_EQ(out.str(), std::string(header) + "\n");
}

TEST_F(Batch, NoHeaderOfLoansIsUnusable)
{
    EXPECT_EQ(Run(""), 2);
    EXPECT_EQ(err.str(),
        "morvanel-calcul : l'entrée est vide : il lui faut l'en-tête capital;mensualite;duree;unite\n");
    err.str("");
    EXPECT_EQ(Run("50000;480;120;mois\n"), 2);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(err.str().starts_with("morvanel-calcul : ligne 1 : la colonne « 50000 »")) << err.str();
}

} // namespace
} // namespace morvanel
