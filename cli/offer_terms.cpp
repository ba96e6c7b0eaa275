// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the terms of an offer given as options or columns, the offer of a
// loan, and the answer of its figures.
#include "cli/offer_terms.h"

#include "calc/amortisation.h"
#include "cli/offer_words.h"
#include "cli/quoted_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace morvanel {

namespace {

std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return {};
    return value;
}

} // namespace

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

namespace {

// What the terms give, beside the loan's periodicity and deferral kind.
struct Terms {
    std::int64_t deferralMonths = 0;
    InsuranceBase base = InsuranceBase::InitialCapital;
    double coverage = 100;
};

// The terms read into the loan and the offer, or the message of the first refused.
std::optional<std::string> ReadTerms(
    const LoanEntries& texts, EntrySource source, OfferLoan& loan, OfferDates& dates, Terms& terms)
{
    const auto text = [&](Entry entry) { return GivenEntry(texts, entry); };
    const auto refused = [&](Entry entry, std::string_view expected) {
        return EntryRefusal(texts, entry, source, expected);
    };
    if (const auto given = text(Entry::Periodicity)) {
        const auto word = FindWord(*given, periodicityWords);
        if (!word)
            return refused(Entry::Periodicity, WordList(periodicityWords));
        loan.periodicity = *word;
    }
    if (const auto given = text(Entry::Deferral)) {
        const auto months = WholeNumber(TrimBlanks(*given));
        if (!months || *months < 0 || *months > maxLoanMonths)
            return refused(Entry::Deferral, "un nombre entier de mois");
        terms.deferralMonths = *months;
    }
    if (const auto given = text(Entry::DeferralKind)) {
        const auto word = FindWord(*given, deferralWords);
        if (!word)
            return refused(Entry::DeferralKind, WordList(deferralWords));
        loan.deferralKind = *word;
    }
    for (const Entry entry : {Entry::Disbursement, Entry::FirstInstalment})
        if (const auto given = text(entry)) {
            const auto date = ReadDateText(*given);
            if (!date)
                return refused(entry, "une date comme 2025-03-10 ou 10/03/2025");
            (entry == Entry::Disbursement ? dates.disbursement : dates.firstInstalment) = date;
        }
    if (const auto given = text(Entry::InsuranceBase)) {
        const auto word = FindWord(*given, baseWords);
        if (!word)
            return refused(Entry::InsuranceBase, WordList(baseWords));
        terms.base = *word;
    }
    if (const auto given = text(Entry::Coverage)) {
        const std::string_view trimmed = TrimBlanks(*given);
        const LeadingNumber read = ReadLeadingNumber(trimmed);
        const std::string_view rest = TrimBlanks(trimmed.substr(read.length));
        if (read.length == 0 || !(rest.empty() || rest == "%") || !(read.value >= 0 && read.value <= 100))
            return refused(Entry::Coverage, "un pourcentage de 0 à 100");
        terms.coverage = read.value;
    }
    return {};
}

} // namespace

std::optional<std::string_view> GivenEntry(const LoanEntries& entries, Entry entry)
{
    const auto& given = entries[EntryIndex(entry)];
    return given && !TrimBlanks(*given).empty() ? given : std::nullopt;
}

std::string EntryRefusal(
    const LoanEntries& entries, Entry entry, EntrySource source, std::string_view expected)
{
    return "la valeur " + Quoted(*GivenEntry(entries, entry)) + " de " + EntryPlace(entry, source)
        + " ne convient pas : " + std::string(expected);
}

bool IsOfferTerm(Entry entry)
{
    return std::ranges::find(offerTermEntries, entry) != offerTermEntries.end();
}

bool AnyTerm(const LoanEntries& entries)
{
    return std::ranges::any_of(offerTermEntries, [&](Entry entry) {
        const auto& text = entries[EntryIndex(entry)];
        return text && !TrimBlanks(*text).empty();
    });
}

std::variant<LoanOffer, std::string> OfferOfLoan(const Loan& loan, EntrySource source)
{
    OfferLoan offered;
    LoanOffer offer;
    Terms terms;
    if (auto message = ReadTerms(loan.written, source, offered, offer.dates, terms))
        return *message;
    const int monthsPerPeriod = MonthsPerPeriod(offered.periodicity);
    // A duration beyond the longest schedule of any periodicity is counted as
    // one just beyond it, which DrawOffer refuses, never cast out of range.
    constexpr auto beyondLongest = static_cast<double>((maxLoanMonths + 1) * 12);
    const double months = std::min(loan.months.value_or(0), beyondLongest);
    if (months != std::floor(months) || static_cast<std::int64_t>(months) % monthsPerPeriod != 0)
        return std::string("la durée doit compter des périodes entières de l'offre");
    if (terms.deferralMonths % monthsPerPeriod != 0)
        return std::string("le différé doit compter des périodes entières de l'offre");
    offered.capitalCents = ToCents(loan.capital.value_or(0)).value_or(0);
    if (loan.ratePercent)
        offered.ratePercent = loan.ratePercent;
    else
        offered.paymentCents = ToCents(loan.payment.value_or(0)).value_or(0);
    offered.periods = static_cast<std::int64_t>(months) / monthsPerPeriod;
    offered.deferralPeriods = terms.deferralMonths / monthsPerPeriod;
    offer.loans = {offered};
    if (loan.fees > 0)
        offer.fees.push_back({"frais", ToCents(loan.fees).value_or(0), {}});
    if (loan.insurance > 0 || loan.insuranceRatePercent) {
        OfferInsurance insurance;
        insurance.borrower = "emprunteur";
        insurance.base = loan.insuranceRatePercent ? terms.base : InsuranceBase::MonthlyAmount;
        insurance.ratePercent = loan.insuranceRatePercent.value_or(0);
        insurance.monthlyCents = ToCents(loan.insurance).value_or(0);
        insurance.coveragePercent = terms.coverage;
        insurance.compulsory = !loan.insuranceOptional;
        offer.insurances = {insurance};
    }
    return offer;
}

LoanAnswer AnswerOfOffer(const LoanOffer& offer, const OfferFigures& figures)
{
    const OfferLoan& loan = offer.loans.front();
    const OfferLoanTerms& terms = figures.schedule.loans.front();
    const OfferLoanFigures& own = figures.loans.front();
    LoanAnswer answer;
    answer.capital = static_cast<double>(loan.capitalCents) / 100;
    answer.payment = static_cast<double>(terms.payment) / 100;
    answer.months = static_cast<double>(loan.periods * MonthsPerPeriod(loan.periodicity));
    answer.lastPaymentCents = terms.lastPayment;
    answer.monthlyRate = own.periodRate;
    answer.nominalRatePercent = own.nominalPercent;
    answer.actuarialRatePercent
        = 100 * std::expm1(PeriodsPerYear(loan.periodicity) * std::log1p(own.periodRate));
    answer.interestCents = own.interest;
    answer.interestPercent = 100 * static_cast<double>(own.interest) / static_cast<double>(loan.capitalCents);
    answer.feesCents = figures.fees;
    for (const std::int64_t cents : figures.schedule.rows.front().insurance)
        answer.insuranceCents += cents;
    answer.costOfCreditCents = figures.costOfCredit;
    answer.owedCents = figures.owed;
    answer.legalTegPercent = figures.tegPercent;
    answer.legalTaegPercent = figures.taegPercent;
    answer.taegWithoutInsurancePercent = figures.taegWithoutInsurancePercent;
    answer.taeaPoints = figures.taeaPoints;
    return answer;
}

} // namespace morvanel
