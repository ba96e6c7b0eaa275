// SPDX-License-Identifier: GPL-3.0-or-later
//
// A borrower's question answered from the loan's given terms.
//
// The rate of given instalments P over n months for a capital C is the exact
// monthly rate r of calc/exact_rate; the instalment, the capital or the
// duration at a yearly contract rate t come from calc/contract_loan, at
// r = t / 1200. Either way:
//
//     nominal rate   = 1200 r                 in percent a year,              (1)
//     actuarial rate = 100 ((1 + r')^12 − 1)  with r' the rate of the flows,  (2)
//
// where r' is r itself for given instalments, which are all equal, and the
// rate of the rounded instalments and the last one (calc/flows_rate) at a
// contract rate. Given instalments are what the borrower pays: the sums are
// made in whole cents, so that n instalments P of exactly the capital C have
// the rate 0 and fewer cents have none, and their cost is
//
//     interest = n P − C,   credit = n P − C + F + n A,   owed = n P + F + n A
//
// with fees F paid at signing and an insurance A paid each month (n P to the
// cent when the months are not whole). At a contract rate the cost of the
// interest is the total interest of the bank's schedule (calc/amortisation),
// whose last instalment takes the residue of the rounding.
//
// These are the nominal and the actuarial rates of the instalments. The
// borrower receives C − F and pays P + A: the legal TEG and TAEG are (1) and
// (2) of these flows, of C − F against P alone when the insurance is
// optional, and of the instalments alone without fees or insurance. The TAEG
// without insurance is (2) of C − F against P, and the TAEA the TAEG of
// C − F against P + A less it. An insurance stated as a yearly rate of the
// capital costs the monthly amount of calc/contract_loan.

#include "calc/loan_answer.h"

#include "calc/amortisation.h"
#include "calc/contract_loan.h"
#include "calc/exact_rate.h"
#include "calc/exact_rate_lanes.h"
#include "calc/flows_rate.h"
#include "calc/schedule_month.h"

#include <array>
#include <cmath>

namespace morvanel {

namespace {

// The longest duration of given instalments, as calc/exact_rate takes it.
constexpr double mostMonths = 0x1p53;

// The rates of one question, each searched once: those asked for again are
// the same terms, whose rate is the one found.
class SearchedOnce final : public RateSource {
public:
    ExactRate Rate(double capital, double payment, double months) override
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (terms[i].capital == capital && terms[i].payment == payment && terms[i].months == months)
                return found[i];
        }
        const ExactRate rate = SolveExactRate(capital, payment, months);
        if (count < terms.size()) {
            terms[count] = {capital, payment, months};
            found[count++] = rate;
        }
        return rate;
    }

private:
    std::array<RateTerms, 3> terms{};
    std::array<ExactRate, 3> found{};
    std::size_t count = 0;
};

LoanAnswer Refused(AnswerStatus status)
{
    LoanAnswer answer;
    answer.status = status;
    return answer;
}

AnswerStatus FromExact(ExactRateStatus status)
{
    switch (status) {
    case ExactRateStatus::Found:
        return AnswerStatus::Found;
    case ExactRateStatus::DurationBelowOneMonth:
        return AnswerStatus::DurationBelowOneMonth;
    case ExactRateStatus::DurationTooLong:
        return AnswerStatus::DurationTooLong;
    case ExactRateStatus::PaymentsBelowCapital:
        return AnswerStatus::PaymentsBelowCapital;
    case ExactRateStatus::IterationLimit:
        return AnswerStatus::SearchFailed;
    case ExactRateStatus::NotFinite:
    case ExactRateStatus::CapitalNotPositive:
    case ExactRateStatus::PaymentNotPositive:
        break;
    }
    return AnswerStatus::NotFinite;
}

AnswerStatus FromContract(ContractStatus status)
{
    switch (status) {
    case ContractStatus::Found:
        return AnswerStatus::Found;
    case ContractStatus::MonthsNotWhole:
        return AnswerStatus::MonthsNotWhole;
    case ContractStatus::DurationTooLong:
        return AnswerStatus::DurationTooLong;
    case ContractStatus::AmountTooLarge:
        return AnswerStatus::AmountTooLarge;
    case ContractStatus::NeverRepaid:
        return AnswerStatus::NeverRepaid;
    case ContractStatus::BelowOneCent:
        return AnswerStatus::BelowOneCent;
    case ContractStatus::NotFinite:
    case ContractStatus::CapitalNotPositive:
    case ContractStatus::PaymentNotPositive:
    case ContractStatus::RateNegative:
        break;
    }
    return AnswerStatus::NotFinite;
}

AnswerStatus FromFlows(FlowsRateStatus status)
{
    switch (status) {
    case FlowsRateStatus::Found:
        return AnswerStatus::Found;
    case FlowsRateStatus::FeesNotBelowCapital:
        return AnswerStatus::FeesNotBelowCapital;
    case FlowsRateStatus::AmountTooLarge:
        return AnswerStatus::AmountTooLarge;
    case FlowsRateStatus::MonthsOutOfRange:
        return AnswerStatus::DurationTooLong;
    case FlowsRateStatus::IterationLimit:
    case FlowsRateStatus::FlowsBelowReceived:
        return AnswerStatus::SearchFailed;
    case FlowsRateStatus::CapitalNotPositive:
    case FlowsRateStatus::CostsNegative:
    case FlowsRateStatus::PaymentNotPositive:
        break;
    }
    return AnswerStatus::NotFinite;
}

// The smallest whole k, from 1, with covers(k): the first guess from a
// quotient, then corrected for its rounding; covers grows with k.
template <typename Covers> std::int64_t SmallestCovering(double guess, Covers covers)
{
    auto k = static_cast<std::int64_t>(std::max(1.0, std::ceil(guess)));
    while (k > 1 && covers(k - 1))
        --k;
    while (!covers(k))
        ++k;
    return k;
}

// Instalments that add up to less than the capital: the smallest instalment,
// in cents, over the months given, and the smallest number of months of the
// instalment given, for which they would add up to it, in whole cents both.
LoanAnswer Short(const LoanQuestion& q, std::int64_t capital, std::int64_t payment)
{
    LoanAnswer answer = Refused(AnswerStatus::PaymentsBelowCapital);
    const auto cents = static_cast<double>(capital);
    answer.minPaymentCents = SmallestCovering(cents / q.months,
        [&](std::int64_t k) { return InstalmentsCents(q.months, k).value_or(maxCents) >= capital; });
    answer.minMonths = static_cast<double>(capital / payment + (capital % payment != 0));
    return answer;
}

// Equation (1), and (2) as the caller worked it out from the flows: the rates
// of the instalments, and the legal rates until costs change them.
bool SetRates(LoanAnswer& answer, double taegPercent)
{
    answer.nominalRatePercent = 1200 * answer.monthlyRate;
    answer.actuarialRatePercent = taegPercent;
    answer.legalTegPercent = answer.nominalRatePercent;
    answer.legalTaegPercent = taegPercent;
    answer.taegWithoutInsurancePercent = taegPercent;
    return std::isfinite(answer.nominalRatePercent) && std::isfinite(taegPercent);
}

// The monthly rate and the TAEG of a loan's flows.
struct FlowRates {
    double monthlyRate;
    double taegPercent;
};

// The legal rates from those of the flows with the insurance and with the
// fees alone; without either cost, the flows are the instalments, whose rates
// are already set.
bool SetLegalRates(LoanAnswer& answer, const LoanQuestion& q, std::int64_t feesCents,
    std::int64_t insuranceCents, const FlowRates& withInsurance, const FlowRates& feesAlone)
{
    answer.taegWithoutInsurancePercent = feesAlone.taegPercent;
    answer.taeaPoints = withInsurance.taegPercent - feesAlone.taegPercent;
    if (feesCents != 0 || insuranceCents != 0) {
        const FlowRates& legal = q.insuranceOptional ? feesAlone : withInsurance;
        answer.legalTegPercent = 1200 * legal.monthlyRate;
        answer.legalTaegPercent = legal.taegPercent;
    }
    return std::isfinite(answer.legalTegPercent) && std::isfinite(answer.taeaPoints);
}

void SetInterestShare(LoanAnswer& answer)
{
    answer.interestPercent = static_cast<double>(answer.interestCents) / answer.capital;
}

// The insurance of a month in cents: the amount given, or the yearly rate of
// the capital.
std::optional<std::int64_t> InsuranceCents(const LoanQuestion& q, std::int64_t capitalCents)
{
    if (!q.insuranceRatePercent)
        return ToCents(q.insurance);
    const MonthlyInsurance insurance = InsuranceFromRate(capitalCents, *q.insuranceRatePercent);
    if (insurance.status != ContractStatus::Found)
        return {};
    return insurance.insurance;
}

// The monthly rate at which the instalments, in cents, repay the capital in
// cents: 0 when they add up to it exactly, as whole cents are compared.
ExactRate RateOfCents(std::int64_t capital, std::int64_t payment, double months, RateSource& rates)
{
    const std::optional<std::int64_t> paid = InstalmentsCents(months, payment);
    if (paid && *paid == capital)
        return {ExactRateStatus::Found, 0, 0};
    return rates.Rate(static_cast<double>(capital), static_cast<double>(payment), months);
}

// The exact rates of the flows of given instalments: all of them, and the
// fees without the insurance.
struct FlowsRates {
    ExactRate global;
    ExactRate feesAlone;
};

FlowsRates RatesOfFlows(const LoanQuestion& q, const ScheduleTerms& given, RateSource& rates)
{
    const std::int64_t received = given.capital - given.fees;
    const ExactRate global = RateOfCents(received, given.payment + given.insurance, q.months, rates);
    return {global, RateOfCents(received, given.payment, q.months, rates)};
}

// The legal rates of given instalments: the exact rates of the flows.
AnswerStatus SetGlobalRates(
    LoanAnswer& answer, const LoanQuestion& q, const ScheduleTerms& given, RateSource& rates)
{
    const auto [global, feesAlone] = RatesOfFlows(q, given, rates);
    if (global.status != ExactRateStatus::Found)
        return FromExact(global.status);
    if (feesAlone.status != ExactRateStatus::Found)
        return FromExact(feesAlone.status);
    const FlowRates withInsurance{global.monthlyRate, 100 * EquivalentAnnualRate(global.monthlyRate)};
    const FlowRates fees{feesAlone.monthlyRate, 100 * EquivalentAnnualRate(feesAlone.monthlyRate)};
    return SetLegalRates(answer, q, given.fees, given.insurance, withInsurance, fees)
        ? AnswerStatus::Found
        : AnswerStatus::NotFinite;
}

// The capital and the instalment given, in cents, for the sums that compare
// them; the status of those that are not amounts of cents.
AnswerStatus ReadGivenCents(const LoanQuestion& q, ScheduleTerms& given)
{
    if (!std::isfinite(q.capital) || !std::isfinite(q.payment) || !std::isfinite(q.months))
        return AnswerStatus::NotFinite;
    if (!(q.months >= 1))
        return AnswerStatus::DurationBelowOneMonth;
    if (!(q.months <= mostMonths))
        return AnswerStatus::DurationTooLong;
    const auto capital = ToCents(q.capital);
    const auto payment = ToCents(q.payment);
    if (!capital || !payment)
        return AnswerStatus::AmountTooLarge;
    if (*capital < 1 || *payment < 1)
        return AnswerStatus::BelowOneCent;
    given.capital = *capital;
    given.payment = *payment;
    return AnswerStatus::Found;
}

// The fees and the monthly insurance given, in cents.
AnswerStatus ReadCosts(const LoanQuestion& q, ScheduleTerms& given)
{
    const auto fees = ToCents(q.fees);
    const auto insurance = InsuranceCents(q, given.capital);
    if (!fees || !insurance)
        return AnswerStatus::AmountTooLarge;
    if (!(*fees < given.capital))
        return AnswerStatus::FeesNotBelowCapital;
    given.fees = *fees;
    given.insurance = *insurance;
    return AnswerStatus::Found;
}

// The costs of instalments paid as given: the interest n P − C, the credit
// n P − C + F + n A, the total owed n P + F + n A, in whole cents.
AnswerStatus SetGivenCosts(LoanAnswer& answer, const LoanQuestion& q, const ScheduleTerms& given)
{
    const auto paid = InstalmentsCents(q.months, given.payment);
    const auto insurance = InstalmentsCents(q.months, given.insurance);
    if (!paid || !insurance || *insurance > maxCents - *paid - given.fees)
        return AnswerStatus::AmountTooLarge;
    answer.interestCents = *paid - given.capital;
    answer.costOfCreditCents = answer.interestCents + *insurance + given.fees;
    answer.owedCents = *paid + *insurance + given.fees;
    if (WholeMonths(q.months))
        answer.lastPaymentCents = given.payment;
    return AnswerStatus::Found;
}

LoanAnswer RateAnswer(const LoanQuestion& q, bool withCosts, RateSource& rates)
{
    ScheduleTerms given;
    if (const AnswerStatus status = ReadGivenCents(q, given); status != AnswerStatus::Found)
        return Refused(status);
    const auto paid = InstalmentsCents(q.months, given.payment);
    if (!paid)
        return Refused(AnswerStatus::AmountTooLarge);
    if (*paid < given.capital)
        return Short(q, given.capital, given.payment);
    const ExactRate rate = RateOfCents(given.capital, given.payment, q.months, rates);
    if (rate.status != ExactRateStatus::Found)
        return Refused(FromExact(rate.status));
    LoanAnswer answer;
    answer.capital = static_cast<double>(given.capital) / 100;
    answer.payment = static_cast<double>(given.payment) / 100;
    answer.months = q.months;
    answer.monthlyRate = rate.monthlyRate;
    if (!SetRates(answer, 100 * EquivalentAnnualRate(rate.monthlyRate)))
        return Refused(AnswerStatus::NotFinite);
    if (withCosts) {
        if (const AnswerStatus status = ReadCosts(q, given); status != AnswerStatus::Found)
            return Refused(status);
        if (const AnswerStatus status = SetGlobalRates(answer, q, given, rates);
            status != AnswerStatus::Found)
            return Refused(status);
    }
    answer.feesCents = given.fees;
    answer.insuranceCents = given.insurance;
    if (const AnswerStatus status = SetGivenCosts(answer, q, given); status != AnswerStatus::Found)
        return Refused(status);
    SetInterestShare(answer);
    return answer;
}

// The searches of RateAnswer, asked for in its order, and nothing else computed.
void AskRates(const LoanQuestion& q, bool withCosts, RateSource& rates)
{
    ScheduleTerms given;
    if (ReadGivenCents(q, given) != AnswerStatus::Found)
        return;
    const auto paid = InstalmentsCents(q.months, given.payment);
    if (!paid || *paid < given.capital)
        return;
    RateOfCents(given.capital, given.payment, q.months, rates);
    if (withCosts && ReadCosts(q, given) == AnswerStatus::Found)
        RatesOfFlows(q, given, rates);
}

ContractLoan FindContractLoan(const LoanQuestion& q)
{
    switch (q.unknown) {
    case Unknown::Payment:
        return PaymentFromRate(q.capital, q.ratePercent, q.months);
    case Unknown::Capital:
        return CapitalFromRate(q.payment, q.ratePercent, q.months);
    default:
        return MonthsFromRate(q.capital, q.payment, q.ratePercent);
    }
}

// The flows of the loan with the insurance and fees given: they change no
// row of its schedule, so the instalments are the loan's own.
BorrowerFlows ContractFlows(const ContractLoan& loan, std::int64_t insurance, std::int64_t fees)
{
    return {.capital = loan.capital,
        .fees = fees,
        .payment = loan.payment,
        .lastPayment = loan.lastPayment,
        .insurance = insurance,
        .months = loan.months};
}

// The totals of the loan's schedule with the costs, which may go beyond what
// a schedule holds: the costs change no row, so the sums of the rows are the
// loan's own (the instalments, its interest and its capital), and the costs
// are added to them as a schedule drawn with them would add them.
std::optional<AmortisationTotals> TotalsWithCosts(
    const ContractLoan& loan, std::int64_t insurance, std::int64_t fees)
{
    const ScheduleTerms terms = TermsOf(loan, insurance, fees);
    std::int64_t firstInterest = 0;
    if (CheckTerms(terms, firstInterest) != ScheduleStatus::Drawn)
        return {};
    AmortisationTotals totals;
    totals.months = loan.months;
    totals.lastPayment = loan.lastPayment;
    totals.paid = loan.capital + loan.interest;
    totals.interest = loan.interest;
    totals.capitalRepaid = loan.capital;
    AddCosts(terms, totals);
    return totals;
}

LoanAnswer ContractAnswer(const LoanQuestion& q, bool withCosts, const ContractLoan& loan)
{
    if (loan.status == ContractStatus::NeverRepaid) {
        LoanAnswer answer = Refused(AnswerStatus::NeverRepaid);
        answer.payment = static_cast<double>(loan.payment) / 100;
        answer.minPaymentCents = loan.firstInterest + 1;
        return answer;
    }
    if (loan.status != ContractStatus::Found)
        return Refused(FromContract(loan.status));
    LoanAnswer answer;
    answer.capital = static_cast<double>(loan.capital) / 100;
    answer.payment = static_cast<double>(loan.payment) / 100;
    answer.months = static_cast<double>(loan.months);
    answer.lastPaymentCents = loan.lastPayment;
    answer.monthlyRate = loan.monthlyRate;
    answer.interestCents = loan.interest;
    const FlowsRate instalments = SolveFlowsRate(ContractFlows(loan, 0, 0));
    if (instalments.status != FlowsRateStatus::Found)
        return Refused(FromFlows(instalments.status));
    if (!SetRates(answer, instalments.taegPercent))
        return Refused(AnswerStatus::NotFinite);
    answer.costOfCreditCents = loan.interest;
    answer.owedCents = loan.capital + loan.interest;
    SetInterestShare(answer);
    if (!withCosts)
        return answer;

    const auto fees = ToCents(q.fees);
    const auto insurance = InsuranceCents(q, loan.capital);
    if (!fees || !insurance)
        return Refused(AnswerStatus::AmountTooLarge);
    if (!(*fees < loan.capital))
        return Refused(AnswerStatus::FeesNotBelowCapital);
    const std::optional<AmortisationTotals> totals = TotalsWithCosts(loan, *insurance, *fees);
    if (!totals)
        return Refused(AnswerStatus::AmountTooLarge);
    const FlowsRate global = SolveFlowsRate(ContractFlows(loan, *insurance, *fees));
    const FlowsRate feesAlone = SolveFlowsRate(ContractFlows(loan, 0, *fees));
    if (global.status != FlowsRateStatus::Found)
        return Refused(FromFlows(global.status));
    if (feesAlone.status != FlowsRateStatus::Found)
        return Refused(FromFlows(feesAlone.status));
    answer.feesCents = *fees;
    answer.insuranceCents = *insurance;
    answer.costOfCreditCents = totals->costOfCredit;
    answer.owedCents = totals->owed;
    if (!SetLegalRates(answer, q, *fees, *insurance, {global.monthlyRate, global.taegPercent},
            {feesAlone.monthlyRate, feesAlone.taegPercent}))
        return Refused(AnswerStatus::NotFinite);
    return answer;
}

} // namespace

LoanAnswer AnswerLoan(const LoanQuestion& question, bool withCosts)
{
    SearchedOnce rates;
    return AnswerLoan(question, withCosts, rates);
}

void AskRateSearches(const LoanQuestion& question, bool withCosts, RateSource& rates)
{
    if (question.unknown == Unknown::Rate)
        AskRates(question, withCosts, rates);
}

LoanAnswer AnswerLoan(const LoanQuestion& question, bool withCosts, RateSource& rates)
{
    if (question.unknown == Unknown::Rate)
        return RateAnswer(question, withCosts, rates);
    return ContractAnswer(question, withCosts, FindContractLoan(question));
}

ContractTerms ContractTermsOf(const LoanQuestion& question)
{
    if (question.unknown == Unknown::Payment)
        return PaymentTermsFromRate(question.capital, question.ratePercent, question.months);
    return MonthsTermsFromRate(question.capital, question.payment, question.ratePercent);
}

LoanAnswer AnswerContract(const LoanQuestion& question, bool withCosts, const ContractTerms& terms,
    const AmortisationTotals& totals)
{
    return ContractAnswer(question, withCosts, terms.schedule ? ScheduledLoan(terms, totals) : terms.refused);
}

std::optional<ScheduleTerms> ScheduleTermsOf(const LoanAnswer& answer, Unknown unknown)
{
    const auto capital = ToCents(answer.capital);
    const auto payment = ToCents(answer.payment);
    const auto months = WholeMonths(answer.months);
    if (!capital || !payment || !months)
        return {};
    ScheduleTerms terms;
    terms.capital = *capital;
    terms.payment = *payment;
    terms.months = *months;
    terms.monthlyRate = answer.monthlyRate;
    terms.insurance = answer.insuranceCents;
    terms.fees = answer.feesCents;
    terms.paidAsGiven = unknown == Unknown::Rate;
    return terms;
}

} // namespace morvanel
