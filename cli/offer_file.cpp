// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a loan offer from TOML, with toml++ (libtomlplusplus-dev): its
// parser gives the lines of every key and value, which the messages name.
#include "cli/offer_file.h"

#include "calc/amortisation.h"
#include "calc/number_reading.h"
#include "cli/loan_entries.h"
#include "cli/offer_words.h"
#include "cli/quoted_text.h"

#include <toml++/toml.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

namespace morvanel {

namespace {

// Where a value is read, to name it in a message.
struct Place {
    std::string_view fileName;
    std::string table; // « [[pret]] n° 2 », « [dates] », or empty at the top
    std::string& error;
};

// Writes the message of a value that cannot be read, and gives nothing.
std::nullopt_t Fail(
    const Place& place, const toml::source_region& where, std::string_view key, std::string_view message)
{
    place.error = Quoted(place.fileName) + ", ligne " + std::to_string(where.begin.line);
    if (!place.table.empty())
        place.error += ", " + place.table;
    if (!key.empty())
        place.error += ", clé " + Quoted(key);
    place.error += " : " + std::string(message);
    return std::nullopt;
}

// A number as TOML writes it, or as a string the French way with, after it,
// nothing or one of the signs allowed.
std::optional<double> ReadNumberValue(const Place& place, const toml::node& node, std::string_view key,
    std::initializer_list<std::string_view> signs)
{
    if (const auto* integer = node.as_integer())
        return static_cast<double>(integer->get());
    if (const auto* floating = node.as_floating_point())
        return floating->get();
    if (const auto* string = node.as_string()) {
        const std::string_view text = TrimBlanks(string->get());
        const LeadingNumber read = ReadLeadingNumber(text);
        const std::string_view rest = TrimBlanks(text.substr(read.length));
        if (read.length > 0 && (rest.empty() || std::ranges::find(signs, rest) != signs.end()))
            return read.value;
        return Fail(place, node.source(), key, Quoted(string->get()) + " n'est pas un nombre");
    }
    return Fail(place, node.source(), key, "un nombre est attendu, comme 180000 ou « 180 000 »");
}

// An amount in euros, in cents: above 0, or 0 too when zero is allowed.
std::optional<std::int64_t> ReadAmount(
    const Place& place, const toml::node& node, std::string_view key, bool zero)
{
    const std::optional<double> euros = ReadNumberValue(place, node, key, {"€", "EUR"});
    if (!euros)
        return {};
    const std::optional<std::int64_t> cents = ToCents(*euros);
    if (!cents && *euros > 0)
        return Fail(place, node.source(), key, "le montant dépasse ce que le calcul au centime peut compter");
    if (!cents || *cents < (zero ? 0 : 1))
        return Fail(place, node.source(), key,
            zero ? "le montant doit être positif ou nul" : "le montant doit être d'au moins un centime");
    return cents;
}

// A rate or a share in percent, from 0 up to `most`.
std::optional<double> ReadPercent(
    const Place& place, const toml::node& node, std::string_view key, double most)
{
    const std::optional<double> percent = ReadNumberValue(place, node, key, {"%"});
    if (!percent)
        return {};
    if (!(*percent >= 0 && *percent <= most && std::isfinite(*percent)))
        return Fail(place, node.source(), key,
            most == 100 ? "le pourcentage doit être entre 0 et 100" : "le taux doit être positif ou nul");
    return percent;
}

// A whole count from 1 up, or from 0 when zero is allowed.
std::optional<std::int64_t> ReadCount(
    const Place& place, const toml::node& node, std::string_view key, bool zero)
{
    const auto* integer = node.as_integer();
    if (!integer || integer->get() < (zero ? 0 : 1) || integer->get() > maxLoanMonths)
        return Fail(place, node.source(), key,
            std::string("un nombre entier ") + (zero ? "positif ou nul" : "positif") + " est attendu");
    return integer->get();
}

// A duration in months: a whole number, or « 20 ans », « 240 mois ».
std::optional<std::int64_t> ReadMonths(const Place& place, const toml::node& node, std::string_view key)
{
    if (node.is_integer())
        return ReadCount(place, node, key, false);
    const std::string_view usage = "une durée est attendue, comme 240, « 240 mois » ou « 20 ans »";
    const auto* string = node.as_string();
    if (!string)
        return Fail(place, node.source(), key, usage);
    const std::string_view text = TrimBlanks(string->get());
    const LeadingNumber read = ReadLeadingNumber(text);
    const std::string_view rest = TrimBlanks(text.substr(read.length));
    const std::optional<std::int16_t> unit = rest.empty() ? std::int16_t{1} : UnitMonths(rest);
    const double months = read.value * (unit ? *unit : 0);
    if (read.length == 0 || !unit || !(months >= 1 && months <= maxLoanMonths)
        || months != std::floor(months))
        return Fail(place, node.source(), key, usage);
    return static_cast<std::int64_t>(months);
}

// One of the words, in any case and with or without accents.
template <typename Value, std::size_t count>
std::optional<Value> ReadWord(const Place& place, const toml::node& node, std::string_view key,
    const std::array<TermWord<Value>, count>& words)
{
    if (const auto* string = node.as_string())
        if (const auto value = FindWord(string->get(), words))
            return value;
    return Fail(place, node.source(), key, WordList(words) + " est attendu");
}

std::optional<CalendarDate> ReadDate(const Place& place, const toml::node& node, std::string_view key)
{
    if (const auto* date = node.as_date()) {
        const CalendarDate read{date->get().year, date->get().month, date->get().day};
        if (IsValidDate(read))
            return read;
    }
    return Fail(place, node.source(), key, "une date TOML est attendue, comme 2025-03-10, sans guillemets");
}

std::optional<bool> ReadBoolean(const Place& place, const toml::node& node, std::string_view key)
{
    if (const auto* boolean = node.as_boolean())
        return boolean->get();
    return Fail(place, node.source(), key, "true ou false est attendu");
}

// A name, written as it is in the results: it must show as it is quoted,
// without a character a terminal would act on or hide, and not be cut.
std::optional<std::string> ReadText(const Place& place, const toml::node& node, std::string_view key)
{
    const auto* string = node.as_string();
    if (!string)
        return Fail(place, node.source(), key, "un texte entre guillemets est attendu");
    const std::string name(string->get());
    if (Quoted(name) != "« " + name + " »")
        return Fail(place, node.source(), key,
            "un nom s'écrit en au plus " + std::to_string(quotedLength)
                + " caractères, sans caractère de contrôle ni marque invisible");
    return name;
}

// Whether every key of the table is one of those allowed.
bool OnlyKeys(const Place& place, const toml::table& table, std::initializer_list<std::string_view> keys)
{
    for (const auto& [key, node] : table)
        if (std::ranges::find(keys, key.str()) == keys.end()) {
            std::string known;
            for (const std::string_view name : keys)
                known += (known.empty() ? "" : ", ") + std::string(name);
            Fail(place, key.source(), key.str(), "clé inconnue ; les clés possibles sont " + known);
            return false;
        }
    return true;
}

// Reads a key that must be there.
template <typename Reader>
auto Required(const Place& place, const toml::table& table, std::string_view key, Reader read)
    -> decltype(read(*table.get(key)))
{
    if (const toml::node* node = table.get(key))
        return read(*node);
    Fail(place, table.source(), "", "la clé « " + std::string(key) + " » manque");
    return std::nullopt;
}

bool ReadDeferral(const Place& place, const toml::node& node, OfferLoan& loan)
{
    const auto* table = node.as_table();
    if (!table) {
        Fail(place, node.source(), "differe", "un différé s'écrit { mois = 12, type = \"partiel\" }");
        return false;
    }
    if (!OnlyKeys(place, *table, {"mois", "type"}))
        return false;
    const auto months = Required(place, *table, "mois",
        [&](const toml::node& value) { return ReadCount(place, value, "differe.mois", true); });
    if (!months)
        return false;
    if (*months % MonthsPerPeriod(loan.periodicity) != 0) {
        Fail(place, table->get("mois")->source(), "differe.mois",
            "le différé doit compter des périodes entières du prêt");
        return false;
    }
    loan.deferralPeriods = *months / MonthsPerPeriod(loan.periodicity);
    if (const toml::node* kind = table->get("type")) {
        const auto read = ReadWord(place, *kind, "differe.type", deferralWords);
        if (!read)
            return false;
        loan.deferralKind = *read;
    }
    return true;
}

std::optional<OfferLoan> ReadLoan(const Place& place, const toml::table& table)
{
    if (!OnlyKeys(place, table,
            {"nom", "capital", "taux", "mensualite", "duree", "periodicite", "differe", "type_taux"}))
        return {};
    OfferLoan loan;
    if (const toml::node* name = table.get("nom")) {
        const auto read = ReadText(place, *name, "nom");
        if (!read)
            return {};
        loan.name = *read;
    }
    const auto capital = Required(place, table, "capital",
        [&](const toml::node& node) { return ReadAmount(place, node, "capital", false); });
    if (!capital)
        return {};
    loan.capitalCents = *capital;
    if (const toml::node* periodicity = table.get("periodicite")) {
        const auto read = ReadWord(place, *periodicity, "periodicite", periodicityWords);
        if (!read)
            return {};
        loan.periodicity = *read;
    }
    const auto months = Required(
        place, table, "duree", [&](const toml::node& node) { return ReadMonths(place, node, "duree"); });
    if (!months)
        return {};
    if (*months % MonthsPerPeriod(loan.periodicity) != 0)
        return Fail(
            place, table.get("duree")->source(), "duree", "la durée doit compter des périodes entières");
    loan.periods = *months / MonthsPerPeriod(loan.periodicity);
    const toml::node* rate = table.get("taux");
    const toml::node* payment = table.get("mensualite");
    if ((rate == nullptr) == (payment == nullptr))
        return Fail(place, (rate ? *rate : table).source(), "",
            "donnez soit « taux » (le taux débiteur), soit « mensualite », l'un des deux seulement");
    if (rate && !(loan.ratePercent = ReadPercent(place, *rate, "taux", INFINITY)))
        return {};
    if (payment && !(loan.paymentCents = ReadAmount(place, *payment, "mensualite", false)))
        return {};
    if (const toml::node* deferral = table.get("differe"); deferral && !ReadDeferral(place, *deferral, loan))
        return {};
    if (loan.deferralPeriods >= loan.periods)
        return Fail(
            place, table.get("differe")->source(), "differe", "le différé doit être plus court que le prêt");
    if (payment && loan.deferralPeriods > 0)
        return Fail(place, payment->source(), "mensualite",
            "avec un différé, donnez le taux : la mensualité en dépend");
    if (const toml::node* kind = table.get("type_taux")) {
        const auto read = ReadWord(place, *kind, "type_taux", rateKindWords);
        if (!read)
            return {};
        loan.rateKind = *read;
    }
    return loan;
}

std::optional<OfferFee> ReadFee(const Place& place, const toml::table& table)
{
    if (!OnlyKeys(place, table, {"nom", "montant", "date"}))
        return {};
    OfferFee fee;
    const auto name
        = Required(place, table, "nom", [&](const toml::node& node) { return ReadText(place, node, "nom"); });
    const auto amount = name ? Required(place, table, "montant",
                            [&](const toml::node& node) { return ReadAmount(place, node, "montant", true); })
                             : std::nullopt;
    if (!amount)
        return {};
    fee.name = *name;
    fee.amountCents = *amount;
    if (const toml::node* date = table.get("date"); date && !(fee.date = ReadDate(place, *date, "date")))
        return {};
    return fee;
}

std::optional<OfferInsurance> ReadInsurance(const Place& place, const toml::table& table, std::size_t number)
{
    if (!OnlyKeys(place, table, {"nom", "taux", "base", "montant", "quotite", "obligatoire", "pret"}))
        return {};
    OfferInsurance insurance;
    insurance.borrower = "emprunteur " + std::to_string(number);
    if (const toml::node* name = table.get("nom")) {
        const auto read = ReadText(place, *name, "nom");
        if (!read)
            return {};
        insurance.borrower = *read;
    }
    const toml::node* rate = table.get("taux");
    const toml::node* amount = table.get("montant");
    if ((rate == nullptr) == (amount == nullptr))
        return Fail(place, (rate ? *rate : table).source(), "",
            "donnez soit « taux » (en % l'an) et « base », soit « montant » (par mois), l'un des deux "
            "seulement");
    if (amount && table.get("base")) {
        Fail(place, table.get("base")->source(), "base",
            "un montant par mois n'a pas de base : donnez « taux »");
        return {};
    }
    if (amount) {
        const auto read = ReadAmount(place, *amount, "montant", true);
        if (!read)
            return {};
        insurance.base = InsuranceBase::MonthlyAmount;
        insurance.monthlyCents = *read;
    } else {
        const auto read = ReadPercent(place, *rate, "taux", INFINITY);
        if (!read)
            return {};
        insurance.ratePercent = *read;
        if (const toml::node* base = table.get("base")) {
            const auto word = ReadWord(place, *base, "base", baseWords);
            if (!word)
                return {};
            insurance.base = *word;
        }
    }
    if (const toml::node* coverage = table.get("quotite")) {
        const auto read = ReadPercent(place, *coverage, "quotite", 100);
        if (!read)
            return {};
        insurance.coveragePercent = *read;
    }
    if (const toml::node* compulsory = table.get("obligatoire")) {
        const auto read = ReadBoolean(place, *compulsory, "obligatoire");
        if (!read)
            return {};
        insurance.compulsory = *read;
    }
    if (const toml::node* loan = table.get("pret")) {
        const auto read = ReadCount(place, *loan, "pret", false);
        if (!read)
            return {};
        insurance.loan = static_cast<std::size_t>(*read - 1);
    }
    return insurance;
}

bool ReadDates(
    const Place& place, const toml::node& node, OfferDates& dates, std::optional<CalendarDate>& offer)
{
    const auto* table = node.as_table();
    if (!table) {
        Fail(place, node.source(), "dates", "une table [dates] est attendue");
        return false;
    }
    if (!OnlyKeys(place, *table, {"deblocage", "premiere_echeance", "offre"}))
        return false;
    if (const toml::node* date = table->get("offre"); date && !(offer = ReadDate(place, *date, "offre")))
        return false;
    if (const toml::node* date = table->get("deblocage");
        date && !(dates.disbursement = ReadDate(place, *date, "deblocage")))
        return false;
    if (const toml::node* date = table->get("premiere_echeance");
        date && !(dates.firstInstalment = ReadDate(place, *date, "premiere_echeance")))
        return false;
    if (dates.disbursement && dates.firstInstalment && *dates.firstInstalment <= *dates.disbursement) {
        Fail(place, table->get("premiere_echeance")->source(), "premiere_echeance",
            "la première échéance doit venir après le déblocage");
        return false;
    }
    return true;
}

// [annonce]: the figures the offer prints, each with the decimals it shows.

// The text of a value in the file: a TOML number as it is written there.
// The parser counts lines and columns in characters, from 1, the end past
// the value.
std::string_view SourceText(std::string_view text, const toml::source_region& where)
{
    // The parser passes over a byte order mark without counting it.
    if (constexpr std::string_view mark = "\xEF\xBB\xBF"; text.starts_with(mark))
        text.remove_prefix(mark.size());
    std::size_t at = 0;
    for (auto line = where.begin.line; line > 1 && at < text.size(); --line)
        at = std::min(text.find('\n', at), text.size() - 1) + 1;
    // Past that many characters, each a lead byte and its continuation bytes.
    const auto skip = [&](std::size_t characters) {
        for (; characters > 0 && at < text.size(); --characters)
            do
                ++at;
            while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80);
    };
    skip(where.begin.column - 1);
    const std::size_t start = at;
    skip(where.end.column - where.begin.column);
    return text.substr(start, at - start);
}

// The decimals of a number as written: the digits after its decimal
// separator, the last "," or "." when it stands once (« 1.234,56 » has 2,
// « 12.345.678 » none).
int DecimalsWritten(std::string_view number)
{
    const std::size_t separator = number.find_last_of(",.");
    if (separator == std::string_view::npos || number.find(number[separator]) != separator)
        return 0;
    return static_cast<int>(
        std::ranges::count_if(number.substr(separator + 1), [](char c) { return c >= '0' && c <= '9'; }));
}

// What a stated figure counts, and the signs it may be written with.
enum class StatedUnit { Percent, Points, Euros };

// A figure as the offer prints it: a string keeps its decimals as written
// (« 3,50 % », « 85 648,06 € »), a TOML number too (3.50), an integer has
// none. Positive or zero, without an exponent, with at most mostStatedDecimals
// decimals, two for euros.
std::optional<StatedFigure> ReadStated(
    const Place& place, std::string_view text, const toml::node& node, std::string_view key, StatedUnit unit)
{
    const std::optional<double> value = unit == StatedUnit::Euros
        ? ReadNumberValue(place, node, key, {"€", "EUR"})
        : unit == StatedUnit::Points ? ReadNumberValue(place, node, key, {"%", "point", "points"})
                                     : ReadNumberValue(place, node, key, {"%"});
    const int most = unit == StatedUnit::Euros ? 2 : mostStatedDecimals;
    if (!value)
        return {};
    std::string_view written = SourceText(text, node.source());
    if (const auto* string = node.as_string()) {
        written = TrimBlanks(string->get());
        written = written.substr(0, ReadLeadingNumber(written).length);
    }
    const int decimals = node.is_integer() ? 0 : DecimalsWritten(written);
    const std::string usage = "écrivez le chiffre tel que l'offre l'imprime, positif et avec au plus "
        + std::to_string(most) + " décimales, comme « 3,50 % » ou « 1 039,31 € »";
    if (written.find_first_of("eEin") != std::string_view::npos || decimals > most || !(*value >= 0))
        return Fail(place, node.source(), key, usage);
    double scaled = *value;
    for (int i = 0; i < decimals; ++i)
        scaled *= 10;
    const double units = std::round(scaled);
    if (!(units < 1e15) || std::abs(scaled - units) > 1e-6)
        return Fail(place, node.source(), key, usage);
    return StatedFigure{static_cast<std::int64_t>(units), decimals};
}

// Figures stated one for each loan or each borrower: an array of `count`,
// in their order, or one figure alone when `alone` allows it.
bool ReadStatedList(const Place& place, std::string_view text, const toml::node& node, std::string_view key,
    StatedUnit unit, std::size_t count, bool alone, std::vector<StatedFigure>& figures)
{
    const auto readOne = [&](const toml::node& value) {
        const auto read = ReadStated(place, text, value, key, unit);
        return read && (figures.push_back(*read), true);
    };
    const auto* array = node.as_array();
    if (!array && alone)
        return readOne(node);
    if (array && array->size() == count)
        return std::ranges::all_of(*array, readOne);
    const std::string many = std::to_string(count);
    if (unit != StatedUnit::Euros)
        Fail(place, node.source(), key,
            "l'offre a " + many + (count < 2 ? " assuré" : " assurés")
                + " : donnez le TAEA de toute l'assurance, comme \"0,32 %\", ou un tableau du TAEA de "
                  "chaque assuré, dans leur ordre");
    else if (count == 1)
        Fail(place, node.source(), key, "l'offre a un prêt : donnez son échéance, comme \"1 039,31 €\"");
    else
        Fail(place, node.source(), key,
            "l'offre a " + many
                + " prêts : donnez un tableau d'une échéance par prêt, dans leur ordre, comme "
                  "[\"1 039,31 €\", \"0 €\"]");
    return false;
}

// The borrowers the insurances name, each once.
std::size_t BorrowerCount(const LoanOffer& offer)
{
    std::vector<std::string_view> names;
    for (const OfferInsurance& insurance : offer.insurances)
        if (std::ranges::find(names, insurance.borrower) == names.end())
            names.push_back(insurance.borrower);
    return names.size();
}

bool ReadAnnouncement(const Place& place, std::string_view text, const toml::node& node, LoanOffer& offer)
{
    const auto* table = node.as_table();
    if (!table) {
        Fail(place, node.source(), "annonce", "une table [annonce] est attendue");
        return false;
    }
    if (!OnlyKeys(place, *table,
            {"taeg", "teg", "taux_periode", "periode", "taea", "cout_total", "montant_total_du",
                "mensualite"}))
        return false;
    OfferAnnouncement& stated = offer.announcement.emplace();
    struct StatedKey {
        std::string_view key;
        std::optional<StatedFigure> OfferAnnouncement::*figure;
        StatedUnit unit;
    };
    constexpr std::array<StatedKey, 6> keys{{
        {"taeg", &OfferAnnouncement::taegPercent, StatedUnit::Percent},
        {"teg", &OfferAnnouncement::tegPercent, StatedUnit::Percent},
        {"taux_periode", &OfferAnnouncement::periodRatePercent, StatedUnit::Percent},
        {"taea", &OfferAnnouncement::taeaPoints, StatedUnit::Points},
        {"cout_total", &OfferAnnouncement::costOfCreditEuros, StatedUnit::Euros},
        {"montant_total_du", &OfferAnnouncement::owedEuros, StatedUnit::Euros},
    }};
    for (const StatedKey& key : keys)
        if (const toml::node* value = table->get(key.key); value && !(key.key == "taea" && value->is_array())
            && !(stated.*key.figure = ReadStated(place, text, *value, key.key, key.unit)))
            return false;
    if (const toml::node* period = table->get("periode")) {
        const auto* word = period->as_string();
        stated.period = word ? FindWord(word->get(), periodWords) : std::nullopt;
        if (!stated.period) {
            Fail(place, period->source(), "periode", WordList(periodWords) + " est attendu");
            return false;
        }
    }
    // The TAEA of all the insurance, or an array of each borrower's.
    const toml::node* taea = table->get("taea");
    if (taea && taea->is_array()
        && !ReadStatedList(place, text, *taea, "taea", StatedUnit::Points, BorrowerCount(offer), false,
            stated.borrowerTaeaPoints))
        return false;
    const toml::node* payments = table->get("mensualite");
    return !payments
        || ReadStatedList(place, text, *payments, "mensualite", StatedUnit::Euros, offer.loans.size(),
            offer.loans.size() == 1, stated.paymentEuros);
}

// The most tables of each kind an offer has: far beyond any offer, and a
// bound on the rows drawn (each loan up to maxLoanMonths of them, each row an
// amount for every insurance).
constexpr std::size_t mostTables = 20;

// Reads each table of an array of tables ([[pret]]), in order.
template <typename Reader>
bool ReadTables(const Place& top, const toml::node& node, std::string_view name, Reader read)
{
    const auto* array = node.as_array();
    if (!array || !array->is_array_of_tables()) {
        Fail(top, node.source(), name, "des tables [[" + std::string(name) + "]] sont attendues");
        return false;
    }
    if (array->size() > mostTables) {
        Fail(top, array->get(mostTables)->source(), name,
            "une offre a au plus " + std::to_string(mostTables) + " tables [[" + std::string(name) + "]]");
        return false;
    }
    for (std::size_t index = 0; index < array->size(); ++index) {
        const Place place{
            top.fileName, "[[" + std::string(name) + "]] n° " + std::to_string(index + 1), top.error};
        if (!read(place, *array->get(index)->as_table(), index + 1))
            return false;
    }
    return true;
}

// The household's revenus (above 0) and charges (0 or more), a month.
bool ReadHousehold(const Place& top, const toml::table& document, LoanOffer& offer)
{
    const toml::node* income = document.get("revenus");
    const toml::node* charges = document.get("charges");
    return (!income || (offer.incomeCents = ReadAmount(top, *income, "revenus", false)))
        && (!charges || (offer.chargesCents = ReadAmount(top, *charges, "charges", true)));
}

bool ReadTopLevel(const Place& top, std::string_view text, const toml::table& document, LoanOffer& offer)
{
    if (!OnlyKeys(
            top, document, {"pret", "frais", "assure", "dates", "annonce", "revenus", "charges", "objet"}))
        return false;
    if (const toml::node* purpose = document.get("objet")) {
        const auto read = ReadWord(top, *purpose, "objet", purposeWords);
        if (!read)
            return false;
        offer.purpose = *read;
    }
    const toml::node* loans = document.get("pret");
    if (!loans) {
        Fail(top, document.source(), "", "l'offre n'a aucun prêt : ajoutez une table [[pret]]");
        return false;
    }
    const auto addLoan = [&](const Place& place, const toml::table& table, std::size_t) {
        const auto loan = ReadLoan(place, table);
        return loan && (offer.loans.push_back(*loan), true);
    };
    const auto addFee = [&](const Place& place, const toml::table& table, std::size_t) {
        const auto fee = ReadFee(place, table);
        return fee && (offer.fees.push_back(*fee), true);
    };
    const auto addInsurance = [&](const Place& place, const toml::table& table, std::size_t number) {
        const auto insurance = ReadInsurance(place, table, number);
        if (insurance && insurance->loan && *insurance->loan >= offer.loans.size()) {
            Fail(place, table.get("pret")->source(), "pret", "l'offre n'a pas de prêt de ce numéro");
            return false;
        }
        return insurance && (offer.insurances.push_back(*insurance), true);
    };
    const toml::node* fees = document.get("frais");
    const toml::node* insurances = document.get("assure");
    const toml::node* dates = document.get("dates");
    const toml::node* announcement = document.get("annonce");
    return ReadTables(top, *loans, "pret", addLoan) && (!fees || ReadTables(top, *fees, "frais", addFee))
        && (!insurances || ReadTables(top, *insurances, "assure", addInsurance))
        && (!dates || ReadDates(Place{top.fileName, "[dates]", top.error}, *dates, offer.dates, offer.date))
        && (!announcement
            || ReadAnnouncement(Place{top.fileName, "[annonce]", top.error}, text, *announcement, offer))
        && ReadHousehold(top, document, offer);
}

} // namespace

OfferReading ReadOffer(std::string_view text, std::string_view fileName)
{
    OfferReading reading;
    toml::table document;
    try {
        document = toml::parse(text, fileName);
    } catch (const toml::parse_error& error) {
        // The parser's own words, in English, quoted: they may show the bytes at fault.
        reading.error = Quoted(fileName) + ", ligne " + std::to_string(error.source().begin.line)
            + ", colonne " + std::to_string(error.source().begin.column)
            + " : ce n'est pas du TOML valide ; le lecteur TOML dit " + Quoted(error.description());
        return reading;
    }
    LoanOffer offer;
    if (ReadTopLevel(Place{fileName, "", reading.error}, text, document, offer))
        reading.offer = std::move(offer);
    return reading;
}

} // namespace morvanel
