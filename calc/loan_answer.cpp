// SPDX-License-Identifier: GPL-3.0-or-later
//
// A borrower's question answered from the loan's given terms.
//
// The rate of given instalments P over n months for a capital C is the exact
// monthly rate r of calc/exact_rate; the instalment, the capital or the
// duration at a yearly contract rate t come from calc/contract_loan, at
// r = t / 1200. Either way:
//
//     TEG  = 1200 r                       in percent a year,              (1)
//     TAEG = 100 ((1 + r')^12 − 1)        with r' the rate of the flows,  (2)
//
// where r' is r itself for given instalments, which are all equal, and the
// rate of the rounded instalments and the last one (calc/flows_rate) at a
// contract rate. The cost of the interest is the total interest of the bank's
// schedule (calc/amortisation) wherever the months are whole, so that the
// table of the same loan adds up to it; else n P − C, to the cent.
//
// These are the nominal and the actuarial rates of the instalments. With fees
// F paid at signing and an insurance A paid each month, the borrower receives
// C − F and pays P + A: the legal TEG and TAEG are (1) and (2) of these flows,
// of C − F against P alone when the insurance is optional, and of the
// instalments alone without fees or insurance. The TAEG without insurance is
// (2) of C − F against P, and the TAEA the TAEG of C − F against P + A less
// it. An insurance stated as a yearly rate of the capital costs the monthly
// amount of calc/contract_loan.

#include "calc/loan_answer.h"

#include "calc/amortisation.h"
#include "calc/contract_loan.h"
#include "calc/exact_rate.h"
#include "calc/flows_rate.h"

#include <cmath>

namespace morvanel {

namespace {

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

// The smallest whole k, from 1, with k × unit ≥ total: the first guess from
// the quotient, then corrected for its rounding.
double SmallestCovering(double total, double unit)
{
    double k = std::max(1.0, std::ceil(total / unit));
    while (k > 1 && (k - 1) * unit >= total)
        --k;
    while (k * unit < total)
        ++k;
    return k;
}

// Instalments that add up to less than the capital: the smallest instalment,
// in cents, over the months given, and the smallest number of months of the
// instalment given, for which they would add up to it.
LoanAnswer Short(const LoanQuestion& q)
{
    LoanAnswer answer = Refused(AnswerStatus::PaymentsBelowCapital);
    const double cents = 100 * q.capital;
    if (!(cents / q.months <= largestCents) || !(q.capital / q.payment <= largestCents))
        return Refused(AnswerStatus::AmountTooLarge);
    answer.minPaymentCents = static_cast<std::int64_t>(SmallestCovering(cents, q.months));
    answer.minMonths = SmallestCovering(q.capital, q.payment);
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

// The schedule of the answer's instalments at its rate, where the months are
// whole and within the longest schedule.
std::optional<AmortisationTotals> ExactSchedule(const LoanAnswer& answer)
{
    const std::optional<ScheduleTerms> terms = ScheduleTermsOf(answer);
    if (!terms || terms->months > maxLoanMonths)
        return {};
    const AmortisationTotals totals = AmortiseTotals(*terms);
    if (totals.status != ScheduleStatus::Drawn)
        return {};
    return totals;
}

// The legal rates of given instalments: the exact rates of the flows.
AnswerStatus SetGlobalRates(
    LoanAnswer& answer, const LoanQuestion& q, const ScheduleTerms& costs, double insurance)
{
    const double received = q.capital - q.fees;
    const ExactRate global = SolveExactRate(received, q.payment + insurance, q.months);
    const ExactRate feesAlone = SolveExactRate(received, q.payment, q.months);
    if (global.status != ExactRateStatus::Found)
        return FromExact(global.status);
    if (feesAlone.status != ExactRateStatus::Found)
        return FromExact(feesAlone.status);
    const FlowRates withInsurance{global.monthlyRate, 100 * EquivalentAnnualRate(global.monthlyRate)};
    const FlowRates fees{feesAlone.monthlyRate, 100 * EquivalentAnnualRate(feesAlone.monthlyRate)};
    return SetLegalRates(answer, q, costs.fees, costs.insurance, withInsurance, fees)
        ? AnswerStatus::Found
        : AnswerStatus::NotFinite;
}

LoanAnswer RateAnswer(const LoanQuestion& q, bool withCosts)
{
    const ExactRate rate = SolveExactRate(q.capital, q.payment, q.months);
    if (rate.status == ExactRateStatus::PaymentsBelowCapital)
        return Short(q);
    if (rate.status != ExactRateStatus::Found)
        return Refused(FromExact(rate.status));
    LoanAnswer answer;
    answer.capital = q.capital;
    answer.payment = q.payment;
    answer.months = q.months;
    answer.monthlyRate = rate.monthlyRate;
    if (!SetRates(answer, 100 * EquivalentAnnualRate(rate.monthlyRate)))
        return Refused(AnswerStatus::NotFinite);

    ScheduleTerms costs;
    if (withCosts) {
        if (!(q.fees < q.capital))
            return Refused(AnswerStatus::FeesNotBelowCapital);
        const auto fees = ToCents(q.fees);
        const auto insurance = InsuranceCents(q, ToCents(q.capital).value_or(0));
        if (!fees || !insurance)
            return Refused(AnswerStatus::AmountTooLarge);
        costs.fees = *fees;
        costs.insurance = *insurance;
        const double monthlyInsurance
            = q.insuranceRatePercent ? static_cast<double>(*insurance) / 100 : q.insurance;
        if (const AnswerStatus status = SetGlobalRates(answer, q, costs, monthlyInsurance);
            status != AnswerStatus::Found)
            return Refused(status);
    }
    answer.feesCents = costs.fees;
    answer.insuranceCents = costs.insurance;

    if (const auto schedule = ExactSchedule(answer)) {
        answer.lastPaymentCents = schedule->lastPayment;
        answer.interestCents = schedule->interest;
        answer.costOfCreditCents = schedule->costOfCredit;
        answer.owedCents = schedule->owed;
    } else {
        // Fractional months, or beyond the longest schedule: n P − C.
        const auto interest = ToCents(q.months * q.payment - q.capital);
        const auto insurance = ToCents(q.months * static_cast<double>(costs.insurance) / 100);
        const auto paid = ToCents(q.months * q.payment);
        if (!interest || !insurance || !paid)
            return Refused(AnswerStatus::AmountTooLarge);
        answer.interestCents = *interest;
        answer.costOfCreditCents = *interest + *insurance + costs.fees;
        answer.owedCents = *paid + *insurance + costs.fees;
    }
    SetInterestShare(answer);
    return answer;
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

LoanAnswer ContractAnswer(const LoanQuestion& q, bool withCosts)
{
    const ContractLoan loan = FindContractLoan(q);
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
    // The totals with the costs, which may go beyond what a schedule holds.
    const AmortisationTotals totals = AmortiseTotals(TermsOf(loan, *insurance, *fees));
    if (totals.status != ScheduleStatus::Drawn)
        return Refused(AnswerStatus::AmountTooLarge);
    const FlowsRate global = SolveFlowsRate(ContractFlows(loan, *insurance, *fees));
    const FlowsRate feesAlone = SolveFlowsRate(ContractFlows(loan, 0, *fees));
    if (global.status != FlowsRateStatus::Found)
        return Refused(FromFlows(global.status));
    if (feesAlone.status != FlowsRateStatus::Found)
        return Refused(FromFlows(feesAlone.status));
    answer.feesCents = *fees;
    answer.insuranceCents = *insurance;
    answer.costOfCreditCents = totals.costOfCredit;
    answer.owedCents = totals.owed;
    if (!SetLegalRates(answer, q, *fees, *insurance, {global.monthlyRate, global.taegPercent},
            {feesAlone.monthlyRate, feesAlone.taegPercent}))
        return Refused(AnswerStatus::NotFinite);
    return answer;
}

} // namespace

LoanAnswer AnswerLoan(const LoanQuestion& question, bool withCosts)
{
    if (question.unknown == Unknown::Rate)
        return RateAnswer(question, withCosts);
    return ContractAnswer(question, withCosts);
}

std::optional<ScheduleTerms> ScheduleTermsOf(const LoanAnswer& answer)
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
    return terms;
}

} // namespace morvanel
