// SPDX-License-Identifier: GPL-3.0-or-later
// The texts of usury verdicts, their categories and periods.
#include "cli/usury_texts.h"

#include "calc/number_writing.h"
#include "cli/offer_table.h"

#include <array>
#include <cstdlib>

namespace morvanel {

namespace {

// The amounts written with the narrow no-break space of French typography.
constexpr std::array<std::string_view, usuryCategoryCount> categoryTexts{
    "crédits à la consommation de 3\u202F000 € ou moins",
    "crédits à la consommation de plus de 3\u202F000 € à 6\u202F000 €",
    "crédits à la consommation de plus de 6\u202F000 €",
    "prêts immobiliers à taux fixe de moins de 10 ans",
    "prêts immobiliers à taux fixe de 10 ans à moins de 20 ans",
    "prêts immobiliers à taux fixe de 20 ans et plus",
    "prêts immobiliers à taux variable",
    "prêts relais",
};

constexpr std::array<std::string_view, 12> monthNames{"janvier", "février", "mars", "avril", "mai", "juin",
    "juillet", "août", "septembre", "octobre", "novembre", "décembre"};

// Hundredths of a percent or of a point: « 5,13 ».
std::string Hundredths(std::int64_t hundredths, std::string_view separator)
{
    std::string text;
    AppendFixed(text, static_cast<double>(hundredths) / 100, 2, separator);
    return text;
}

bool EndsItsMonth(const CalendarDate& date)
{
    return date.day == DaysInMonth(date.year, date.month);
}

// « 5,13 % au 1er trimestre 2026, prêts immobiliers… »
std::string ThresholdText(const UsuryVerdict& verdict, std::string_view separator)
{
    return Hundredths(verdict.thresholdHundredths, separator) + " % " + UsuryPeriodText(*verdict.period)
        + ", " + std::string(UsuryCategoryText(verdict.category));
}

} // namespace

std::string_view UsuryCategoryText(UsuryCategory category)
{
    return categoryTexts[static_cast<std::size_t>(category)];
}

namespace {

// The period's name, and the preposition that comes before it in a sentence.
struct PeriodWords {
    std::string preposition; // « au », « en », or empty
    std::string name; // « 1er trimestre 2026 », « février 2023 », « du 01/01/2023 au 15/02/2023 »
};

PeriodWords WordsOf(const UsuryPeriod& period)
{
    const CalendarDate& first = period.first;
    const CalendarDate& last = period.last;
    const bool wholeMonths = first.day == 1 && EndsItsMonth(last) && first.year == last.year;
    const std::string year = std::to_string(first.year);
    if (wholeMonths && first.month == last.month)
        return {"en", std::string(monthNames[static_cast<std::size_t>(first.month - 1)]) + " " + year};
    if (wholeMonths && first.month % 3 == 1 && last.month == first.month + 2) {
        const int quarter = (first.month + 2) / 3;
        return {"au", std::to_string(quarter) + (quarter == 1 ? "er" : "e") + " trimestre " + year};
    }
    return {"", "du " + DateText(first) + " au " + DateText(last)};
}

} // namespace

std::string UsuryPeriodName(const UsuryPeriod& period)
{
    return WordsOf(period).name;
}

std::string UsuryPeriodText(const UsuryPeriod& period)
{
    const PeriodWords words = WordsOf(period);
    return words.preposition.empty() ? words.name : words.preposition + " " + words.name;
}

std::string UsuryVerdictText(const UsuryVerdict& verdict, std::string_view decimalSeparator)
{
    using Status = UsuryVerdict::Status;
    const std::string category(UsuryCategoryText(verdict.category));
    const auto points = [&](std::int64_t hundredths) {
        return Hundredths(hundredths, decimalSeparator) + (hundredths < 200 ? " point" : " points");
    };
    switch (verdict.status) {
    case Status::Below:
        return "sous le seuil de l'usure (" + ThresholdText(verdict, decimalSeparator) + ") : marge "
            + points(verdict.marginHundredths);
    case Status::Above:
        return "au-dessus du seuil de l'usure (" + ThresholdText(verdict, decimalSeparator)
            + ") : dépassement " + points(-verdict.marginHundredths);
    case Status::AfterTable:
        return "le " + DateText(verdict.date) + " vient après la dernière période de la table des seuils ("
            + UsuryPeriodName(*verdict.period)
            + ") : rien n'est jugé ; --seuils FICHIER lit une table plus récente";
    case Status::BeforeTable:
        return "le " + DateText(verdict.date) + " vient avant la première période de la table des seuils ("
            + UsuryPeriodName(*verdict.period) + ") : rien n'est jugé";
    case Status::NoDate:
        return "l'offre n'a pas de date ([dates] offre ou deblocage) : rien n'est jugé";
    case Status::NotSubject:
        return "un prêt professionnel n'a pas de seuil de l'usure (seul un découvert en compte en a un) : "
               "rien "
               "n'est jugé";
    case Status::NoThreshold:
        break;
    }
    if (verdict.period)
        return "la table n'a pas de seuil pour les " + category + " " + UsuryPeriodText(*verdict.period)
            + " : rien n'est jugé";
    return "aucune période de la table n'a le " + DateText(verdict.date) + " : rien n'est jugé";
}

} // namespace morvanel
