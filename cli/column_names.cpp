// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a header by its words: the table of the names that exports give a
// loan's columns, the words left out, and the units of headers.
#include "cli/column_names.h"

#include "calc/number_reading.h"
#include "cli/word_key.h"

#include <algorithm>
#include <array>
#include <vector>

namespace morvanel {

namespace {

// The units that a header may give, and the entries that each fits.
enum class Measure { Months, Years, Amount, Percent };

struct UnitWord {
    std::string_view key; // folded, without blanks or apostrophes
    Measure measure;
};
constexpr std::array<UnitWord, 20> unitWords{{
    {"mois", Measure::Months},
    {"an", Measure::Years},
    {"ans", Measure::Years},
    {"annee", Measure::Years},
    {"annees", Measure::Years},
    {"€", Measure::Amount},
    {"eur", Measure::Amount},
    {"euro", Measure::Amount},
    {"euros", Measure::Amount},
    {"€/mois", Measure::Amount},
    {"eur/mois", Measure::Amount},
    {"euros/mois", Measure::Amount},
    {"€parmois", Measure::Amount},
    {"eurosparmois", Measure::Amount},
    {"%", Measure::Percent},
    {"%/an", Measure::Percent},
    {"%lan", Measure::Percent},
    {"%paran", Measure::Percent},
    {"%annuel", Measure::Percent},
    {"pourcent", Measure::Percent},
}};

// The names of each entry, their words folded and joined by "_", without the
// words left out; the duration's names that say its unit give it.
struct Synonym {
    std::string_view words;
    Entry entry;
    std::optional<Measure> measure = {};
};
constexpr std::array<Synonym, 87> synonyms{{
    {"capital", Entry::Capital},
    {"capital_emprunte", Entry::Capital},
    {"capital_initial", Entry::Capital},
    {"capital_pret", Entry::Capital},
    {"montant", Entry::Capital},
    {"montant_emprunte", Entry::Capital},
    {"montant_pret", Entry::Capital},
    {"montant_credit", Entry::Capital},
    {"montant_financement", Entry::Capital},
    {"somme_empruntee", Entry::Capital},
    {"principal", Entry::Capital},
    {"mensualite", Entry::Payment},
    {"mensualites", Entry::Payment},
    {"mensualite_hors_assurance", Entry::Payment},
    {"montant_mensualite", Entry::Payment},
    {"echeance", Entry::Payment},
    {"echeances", Entry::Payment},
    {"echeance_hors_assurance", Entry::Payment},
    {"echeance_mensuelle", Entry::Payment},
    {"montant_echeance", Entry::Payment},
    {"remboursement_mensuel", Entry::Payment},
    {"versement_mensuel", Entry::Payment},
    {"duree", Entry::Duration},
    {"duree_pret", Entry::Duration},
    {"duree_credit", Entry::Duration},
    {"duree_remboursement", Entry::Duration},
    {"mois", Entry::Duration, Measure::Months},
    {"nombre_mois", Entry::Duration, Measure::Months},
    {"nb_mois", Entry::Duration, Measure::Months},
    {"nombre_echeances", Entry::Duration, Measure::Months},
    {"nb_echeances", Entry::Duration, Measure::Months},
    {"nombre_mensualites", Entry::Duration, Measure::Months},
    {"nb_mensualites", Entry::Duration, Measure::Months},
    {"nombre_annees", Entry::Duration, Measure::Years},
    {"nb_annees", Entry::Duration, Measure::Years},
    {"unite", Entry::Unit},
    {"unite_duree", Entry::Unit},
    {"taux", Entry::Rate},
    {"taux_nominal", Entry::Rate},
    {"taux_nominal_annuel", Entry::Rate},
    {"taux_debiteur", Entry::Rate},
    {"taux_debiteur_annuel", Entry::Rate},
    {"taux_debiteur_fixe", Entry::Rate},
    {"taux_contrat", Entry::Rate},
    {"taux_annuel", Entry::Rate},
    {"taux_interet", Entry::Rate},
    {"taux_interets", Entry::Rate},
    {"taux_credit", Entry::Rate},
    {"taux_pret", Entry::Rate},
    {"taux_fixe", Entry::Rate},
    {"taux_hors_assurance", Entry::Rate},
    {"frais", Entry::Fees},
    {"frais_dossier", Entry::Fees},
    {"frais_signature", Entry::Fees},
    {"frais_bancaires", Entry::Fees},
    {"frais_banque", Entry::Fees},
    {"assurance", Entry::Insurance},
    {"assurance_mensuelle", Entry::Insurance},
    {"assurance_mois", Entry::Insurance},
    {"assurance_emprunteur", Entry::Insurance},
    {"cotisation_assurance", Entry::Insurance},
    {"prime_assurance", Entry::Insurance},
    {"assurance_taux", Entry::InsuranceRate},
    {"taux_assurance", Entry::InsuranceRate},
    {"taux_assurance_annuel", Entry::InsuranceRate},
    {"taux_assurance_emprunteur", Entry::InsuranceRate},
    {"assurance_facultative", Entry::InsuranceOptional},
    {"assurance_optionnelle", Entry::InsuranceOptional},
    {"periodicite", Entry::Periodicity},
    {"differe", Entry::Deferral},
    {"differe_type", Entry::DeferralKind},
    {"deblocage", Entry::Disbursement},
    {"premiere_echeance", Entry::FirstInstalment},
    {"assurance_base", Entry::InsuranceBase},
    {"quotite", Entry::Coverage},
    {"date", Entry::OfferDate},
    {"date_offre", Entry::OfferDate},
    {"date_emission", Entry::OfferDate},
    {"date_edition", Entry::OfferDate},
    {"date_signature", Entry::OfferDate},
    {"objet", Entry::Purpose},
    {"objet_pret", Entry::Purpose},
    {"objet_credit", Entry::Purpose},
    {"nature_pret", Entry::Purpose},
    {"nature_credit", Entry::Purpose},
    {"type_pret", Entry::Purpose},
    {"type_credit", Entry::Purpose},
}};

// The words that do not change what a header names.
constexpr std::array<std::string_view, 13> fillers{
    "de", "du", "des", "d", "la", "le", "les", "l", "en", "par", "au", "aux", "a"};

constexpr std::string_view rightQuote = "\u2019";

// The folded words of a text: blanks, hyphens, underscores, apostrophes and
// points separate them.
std::vector<std::string> Words(std::string_view text)
{
    const std::string key = WordKey(text);
    std::vector<std::string> words{std::string()};
    for (std::string_view rest = key; !rest.empty(); rest.remove_prefix(1)) {
        if (rest.starts_with(rightQuote)) {
            rest.remove_prefix(rightQuote.size() - 1);
            words.emplace_back();
        } else if (rest[0] == '_' || rest[0] == '\'' || rest[0] == '.') {
            words.emplace_back();
        } else {
            words.back() += rest[0];
        }
    }
    std::erase(words, std::string());
    return words;
}

std::optional<Measure> MeasureOf(std::string_view unit)
{
    std::string key;
    for (const std::string& word : Words(unit))
        key += word;
    const auto found = std::ranges::find(unitWords, key, &UnitWord::key);
    if (found == unitWords.end())
        return {};
    return found->measure;
}

// The words joined by "_", without the words left out.
std::string JoinedWords(const std::vector<std::string>& words)
{
    std::string joined;
    for (const std::string& word : words) {
        if (std::ranges::find(fillers, word) != fillers.end())
            continue;
        if (!joined.empty())
            joined += '_';
        joined += word;
    }
    return joined;
}

// The entries' own names, and the others that exports give them.
const Synonym* SynonymOf(const std::vector<std::string>& words)
{
    const std::string joined = JoinedWords(words);
    const auto found = std::ranges::find(synonyms, joined, &Synonym::words);
    return found == synonyms.end() ? nullptr : &*found;
}

// Gives the name the unit, when it fits its entry: « Assurance (%) » is the
// insurance's rate.
bool TakeUnit(HeaderName& name, Measure measure)
{
    switch (*name.entry) {
    case Entry::Duration:
        if (measure != Measure::Months && measure != Measure::Years)
            return false;
        name.unitMonths = measure == Measure::Months ? 1 : 12;
        return true;
    case Entry::Insurance:
        if (measure == Measure::Percent)
            name.entry = Entry::InsuranceRate;
        return measure == Measure::Amount || measure == Measure::Percent;
    case Entry::Rate:
    case Entry::InsuranceRate:
        return measure == Measure::Percent;
    case Entry::Unit:
    case Entry::InsuranceOptional:
    case Entry::Periodicity:
    case Entry::Deferral:
    case Entry::DeferralKind:
    case Entry::Disbursement:
    case Entry::FirstInstalment:
    case Entry::InsuranceBase:
    case Entry::Coverage:
    case Entry::OfferDate:
    case Entry::Purpose:
        return false;
    default:
        return measure == Measure::Amount;
    }
}

} // namespace

std::string HeaderKey(std::string_view header)
{
    std::string key;
    for (const std::string& word : Words(header)) {
        if (!key.empty())
            key += '_';
        key += word;
    }
    return key;
}

HeaderName ReadHeaderName(std::string_view header)
{
    header = TrimBlanks(header);
    std::string_view unit;
    const std::size_t open = header.rfind('(');
    if (header.ends_with(')') && open != std::string_view::npos && open > 0) {
        unit = TrimBlanks(header.substr(open + 1, header.size() - open - 2));
        header = TrimBlanks(header.substr(0, open));
    }
    std::vector<std::string> words = Words(header);
    const Synonym* synonym = SynonymOf(words);
    std::optional<Measure> measure = unit.empty() ? std::nullopt : MeasureOf(unit);
    // A last word that is a unit: « Durée en mois », « Taux % ».
    if (!synonym && unit.empty() && words.size() > 1 && MeasureOf(words.back())) {
        measure = MeasureOf(words.back());
        words.pop_back();
        synonym = SynonymOf(words);
    }
    HeaderName name;
    if (!synonym)
        return name;
    name.entry = synonym->entry;
    name.exact = !measure && unit.empty() && WordKey(header) == EntryName(synonym->entry);
    if (synonym->measure)
        TakeUnit(name, *synonym->measure);
    if ((measure && !TakeUnit(name, *measure)) || (!unit.empty() && !measure))
        name.unfitUnit = std::string(unit.empty() ? header : unit);
    return name;
}

std::string NameKey(std::string_view header)
{
    header = TrimBlanks(header);
    const std::size_t open = header.rfind('(');
    if (header.ends_with(')') && open != std::string_view::npos && open > 0)
        header = header.substr(0, open);
    return JoinedWords(Words(header));
}

std::string_view DurationUnitText(std::int16_t months)
{
    return months == 1 ? "mois" : "ans";
}

} // namespace morvanel
