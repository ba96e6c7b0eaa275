// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the terms of an offer given as options, and the offer of a loan.
#include "cli/offer_terms.h"

#include "calc/amortisation.h"
#include "calc/number_reading.h"
#include "cli/quoted_text.h"
#include "cli/word_key.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvanel {

namespace {

template <typename Value> struct Word {
    std::string_view text;
    Value value;
};
constexpr std::array<Word<Periodicity>, 4> periodicityWords{
    {{"mensuelle", Periodicity::Monthly}, {"trimestrielle", Periodicity::Quarterly},
        {"semestrielle", Periodicity::HalfYearly}, {"annuelle", Periodicity::Yearly}}};
constexpr std::array<Word<DeferralKind>, 2> deferralWords{
    {{"partiel", DeferralKind::Partial}, {"total", DeferralKind::Total}}};
constexpr std::array<Word<InsuranceBase>, 2> baseWords{
    {{"initial", InsuranceBase::InitialCapital}, {"restant", InsuranceBase::RemainingCapital}}};

std::string Refusal(OfferTerm term, std::string_view text, std::string_view expected)
{
    return "la valeur " + Quoted(text) + " de l'option "
        + std::string(offerTermOptions[static_cast<std::size_t>(term)])
        + " ne convient pas : " + std::string(expected);
}

template <typename Value, std::size_t count>
std::optional<Value> FindWord(std::string_view text, const std::array<Word<Value>, count>& words)
{
    const std::string key = WordKey(TrimBlanks(text));
    for (const Word<Value>& word : words)
        if (key == WordKey(word.text))
            return word.value;
    return {};
}

template <typename Value, std::size_t count> std::string WordList(const std::array<Word<Value>, count>& words)
{
    std::string list;
    for (const Word<Value>& word : words)
        list += (list.empty() ? "« " : " ou « ") + std::string(word.text) + " »";
    return list;
}

std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return {};
    return value;
}

// 2025-03-10 or 10/03/2025.
std::optional<CalendarDate> ReadDateText(std::string_view text)
{
    text = TrimBlanks(text);
    const bool iso = text.size() == 10 && text[4] == '-' && text[7] == '-';
    const bool french = text.size() == 10 && text[2] == '/' && text[5] == '/';
    if (!iso && !french)
        return {};
    const auto year = WholeNumber(iso ? text.substr(0, 4) : text.substr(6, 4));
    const auto month = WholeNumber(iso ? text.substr(5, 2) : text.substr(3, 2));
    const auto day = WholeNumber(iso ? text.substr(8, 2) : text.substr(0, 2));
    if (!year || !month || !day)
        return {};
    const CalendarDate date{*year, *month, *day};
    return IsValidDate(date) ? std::optional<CalendarDate>(date) : std::nullopt;
}

// The terms read into the loan and the offer, or the message of the first refused.
std::optional<std::string> ReadTerms(const OfferTermTexts& terms, OfferLoan& loan, OfferDates& dates,
    InsuranceBase& base, double& coverage, std::int64_t& deferralMonths)
{
    const auto text = [&](OfferTerm term) { return terms[static_cast<std::size_t>(term)]; };
    if (const auto given = text(OfferTerm::Periodicity)) {
        const auto word = FindWord(*given, periodicityWords);
        if (!word)
            return Refusal(OfferTerm::Periodicity, *given, WordList(periodicityWords));
        loan.periodicity = *word;
    }
    if (const auto given = text(OfferTerm::Deferral)) {
        const auto months = WholeNumber(TrimBlanks(*given));
        if (!months || *months < 0 || *months > maxLoanMonths)
            return Refusal(OfferTerm::Deferral, *given, "un nombre entier de mois");
        deferralMonths = *months;
    }
    if (const auto given = text(OfferTerm::DeferralKind)) {
        const auto word = FindWord(*given, deferralWords);
        if (!word)
            return Refusal(OfferTerm::DeferralKind, *given, WordList(deferralWords));
        loan.deferralKind = *word;
    }
    for (const OfferTerm term : {OfferTerm::Disbursement, OfferTerm::FirstInstalment})
        if (const auto given = text(term)) {
            const auto date = ReadDateText(*given);
            if (!date)
                return Refusal(term, *given, "une date comme 2025-03-10 ou 10/03/2025");
            (term == OfferTerm::Disbursement ? dates.disbursement : dates.firstInstalment) = date;
        }
    if (const auto given = text(OfferTerm::InsuranceBase)) {
        const auto word = FindWord(*given, baseWords);
        if (!word)
            return Refusal(OfferTerm::InsuranceBase, *given, WordList(baseWords));
        base = *word;
    }
    if (const auto given = text(OfferTerm::Coverage)) {
        const LeadingNumber read = ReadLeadingNumber(TrimBlanks(*given));
        const std::string_view rest = TrimBlanks(TrimBlanks(*given).substr(read.length));
        if (read.length == 0 || !(rest.empty() || rest == "%") || !(read.value >= 0 && read.value <= 100))
            return Refusal(OfferTerm::Coverage, *given, "un pourcentage de 0 à 100");
        coverage = read.value;
    }
    return {};
}

} // namespace

std::optional<OfferTerm> OfferTermOption(std::string_view name)
{
    const auto found = std::ranges::find(offerTermOptions, name);
    if (found == offerTermOptions.end())
        return {};
    return static_cast<OfferTerm>(found - offerTermOptions.begin());
}

bool AnyTerm(const OfferTermTexts& terms)
{
    return std::ranges::any_of(terms, [](const auto& text) { return text.has_value(); });
}

std::variant<LoanOffer, std::string> OfferOfLoan(const Loan& loan, const OfferTermTexts& terms)
{
    OfferLoan offered;
    LoanOffer offer;
    InsuranceBase base = InsuranceBase::InitialCapital;
    double coverage = 100;
    std::int64_t deferralMonths = 0;
    if (auto message = ReadTerms(terms, offered, offer.dates, base, coverage, deferralMonths))
        return *message;
    const int monthsPerPeriod = MonthsPerPeriod(offered.periodicity);
    const double months = loan.months.value_or(0);
    if (months != std::floor(months) || static_cast<std::int64_t>(months) % monthsPerPeriod != 0)
        return std::string("la durée doit compter des périodes entières de l'offre");
    if (deferralMonths % monthsPerPeriod != 0)
        return std::string("le différé doit compter des périodes entières de l'offre");
    offered.capitalCents = ToCents(loan.capital.value_or(0)).value_or(0);
    if (loan.ratePercent)
        offered.ratePercent = loan.ratePercent;
    else
        offered.paymentCents = ToCents(loan.payment.value_or(0)).value_or(0);
    offered.periods = static_cast<std::int64_t>(months) / monthsPerPeriod;
    offered.deferralPeriods = deferralMonths / monthsPerPeriod;
    offer.loans = {offered};
    if (loan.fees > 0)
        offer.fees.push_back({"frais", ToCents(loan.fees).value_or(0), {}});
    if (loan.insurance > 0 || loan.insuranceRatePercent) {
        OfferInsurance insurance;
        insurance.borrower = "emprunteur";
        insurance.base = loan.insuranceRatePercent ? base : InsuranceBase::MonthlyAmount;
        insurance.ratePercent = loan.insuranceRatePercent.value_or(0);
        insurance.monthlyCents = ToCents(loan.insurance).value_or(0);
        insurance.coveragePercent = coverage;
        insurance.compulsory = !loan.insuranceOptional;
        offer.insurances = {insurance};
    }
    return offer;
}

} // namespace morvanel
