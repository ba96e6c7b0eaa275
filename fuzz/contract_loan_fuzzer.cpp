// SPDX-License-Identifier: GPL-3.0-or-later
// The loan from its contract rate on any amounts, rate and duration (doubles
// from the input's bytes), and the rate of the flows it makes: each unknown
// found gives a bank's schedule that follows its rules to the cent and closes
// as promised, the rate of the flows repays what was received to a relative
// 1e-12, and nothing divides by zero or converts a double out of range. The
// largest capital within what the debt-ratio rule leaves fits, and a cent
// more does not.

#include "calc/contract_loan.h"
#include "calc/debt_ratio.h"
#include "calc/flows_rate.h"
#include "fuzz/text_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace morvanel::fuzz {
namespace {

// The rows of the schedule of the terms follow the bank's rules and add up
// to its totals.
AmortisationTotals CheckRows(const ScheduleTerms& terms)
{
    std::int64_t owed = terms.capital;
    std::int64_t paid = 0;
    std::int64_t interest = 0;
    std::int64_t rows = 0;
    const AmortisationTotals totals = Amortise(terms, [&](const AmortisationRow& row) {
        Require(row.month == ++rows);
        Require(row.interest >= 0 && row.capitalRepaid >= 0);
        Require(row.interest + row.capitalRepaid == row.payment);
        Require(row.capitalOwed == owed - row.capitalRepaid);
        Require(row.month == terms.months || row.capitalOwed == 0 || row.payment == terms.payment);
        owed = row.capitalOwed;
        paid += row.payment;
        interest += row.interest;
    });
    Require(totals.status == ScheduleStatus::Drawn);
    Require(owed == 0 && rows == totals.months && rows <= terms.months);
    Require(totals.paid == paid && totals.interest == interest && totals.capitalRepaid == terms.capital);
    return totals;
}

void CheckFound(const ContractLoan& loan)
{
    Require(loan.capital >= 1 && loan.payment >= 1 && loan.lastPayment >= 1);
    Require(loan.months >= 1 && loan.months <= maxLoanMonths);
    Require(std::isfinite(loan.monthlyRate) && loan.monthlyRate >= 0);
    const AmortisationTotals totals = CheckRows(TermsOf(loan));
    Require(totals.months == loan.months && totals.lastPayment == loan.lastPayment);
    Require(totals.interest == loan.interest);
}

// The flows of the loan with the fees and insurance: a rate that repays what
// the borrower received.
void CheckFlows(const ContractLoan& loan, std::int64_t fees, std::int64_t insurance)
{
    const ScheduleTerms terms = TermsOf(loan, insurance, fees);
    const AmortisationTotals totals = AmortiseTotals(terms);
    if (totals.status != ScheduleStatus::Drawn)
        return;
    const BorrowerFlows flows = FlowsOf(terms, totals);
    const FlowsRate found = SolveFlowsRate(flows);
    Require(found.iterations >= 0 && found.iterations <= flowsRateIterationLimit);
    if (found.status != FlowsRateStatus::Found)
        return;
    Require(std::isfinite(found.monthlyRate) && found.monthlyRate >= 0 && std::isfinite(found.taegPercent));
    const long double received = flows.capital - flows.fees;
    long double value = 0;
    long double discount = 1;
    for (std::int64_t month = 1; month <= flows.months; ++month) {
        discount /= 1 + static_cast<long double>(found.monthlyRate);
        value += ((month < flows.months ? flows.payment : flows.lastPayment) + flows.insurance) * discount;
    }
    Require(std::fabs(value - received) <= 1e-12L * received);
}

void Check(double first, double second, double third, std::uint32_t costs)
{
    // Each double plays each part in turn: capital, instalment, rate, months.
    const double months = std::fmod(std::fabs(std::trunc(third)), 2.0 * maxLoanMonths);
    const ContractLoan payment = PaymentFromRate(first, second, months);
    if (payment.status == ContractStatus::Found) {
        CheckFound(payment);
        Require(payment.months <= static_cast<std::int64_t>(months));
        const auto cents = static_cast<std::int64_t>(costs % 100'000);
        CheckFlows(payment, std::min(cents, payment.capital - 1), cents / 7);
    }

    const ContractLoan capital = CapitalFromRate(first, second, months);
    if (capital.status == ContractStatus::Found) {
        CheckFound(capital);
        Require(capital.lastPayment <= capital.payment);
        // The largest: one cent more, over the months given, closes above the
        // instalment or has no schedule.
        ScheduleTerms more = TermsOf(capital);
        more.capital += 1;
        more.months = static_cast<std::int64_t>(months);
        const AmortisationTotals above = AmortiseTotals(more);
        Require(above.status != ScheduleStatus::Drawn || above.lastPayment > capital.payment);
    }

    const ContractLoan duration = MonthsFromRate(first, third, second);
    if (duration.status == ContractStatus::Found) {
        CheckFound(duration);
        Require(duration.lastPayment <= duration.payment);
        if (duration.months > 1) {
            ScheduleTerms shorter = TermsOf(duration);
            shorter.months -= 1;
            Require(AmortiseTotals(shorter).lastPayment > duration.payment);
        }
    }
}

// The largest capital whose loan pays every instalment, the last included,
// with its insurance within outgoing: it fits, a cent more does not, and its
// loan is PaymentFromRate's. The insurance from the costs' bits: a yearly rate
// of 0 to 1 % of the capital, or up to 100,00 a month.
void CheckCapacity(std::int64_t outgoing, double ratePercent, double months, std::uint32_t costs)
{
    const CapacityInsurance insurance = (costs & 1) != 0
        ? CapacityInsurance{0, static_cast<double>((costs >> 1) % 101) / 100}
        : CapacityInsurance{(costs >> 1) % 10'001, {}};
    const BorrowingCapacity found = LargestCapital(outgoing, ratePercent, months, insurance);
    if (found.status != ContractStatus::Found)
        return;
    const auto fits = [&](std::int64_t capital) {
        const ContractLoan loan = PaymentFromRate(static_cast<double>(capital) / 100, ratePercent, months);
        const std::int64_t cover = insurance.ratePercent
            ? InsuranceFromRate(capital, *insurance.ratePercent).insurance
            : insurance.monthlyCents;
        return loan.status == ContractStatus::Found
            && std::max(loan.payment, loan.lastPayment) + cover <= outgoing;
    };
    Require(fits(found.loan.capital));
    Require(!fits(found.loan.capital + 1));
    CheckFound(found.loan);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double values[3] = {10'000, 5, 12};
    std::uint32_t costs = 0;
    std::memcpy(values, data, std::min(size, sizeof values));
    if (size > sizeof values)
        std::memcpy(&costs, data + sizeof values, std::min(size - sizeof values, sizeof costs));
    morvanel::fuzz::Check(values[0], values[1], values[2], costs);
    // The same bits read as an offer's figures: amounts of a cent to 10^10, a
    // rate of 0 to 100 % in steps of 0,001 %, a duration of 0 to 50 years, or
    // one time in eight up to 1,000 years.
    std::uint64_t bits[3];
    std::memcpy(bits, values, sizeof bits);
    const std::uint64_t longest = bits[2] >> 61 == 0 ? 12'001 : 601;
    morvanel::fuzz::Check(static_cast<double>(bits[0] % 1'000'000'000'000) / 100,
        static_cast<double>(bits[1] % 100'001) / 1'000, static_cast<double>(bits[2] % longest), costs);
    // A household's room of up to 1 000 000,00 a month, over at most 50 years.
    morvanel::fuzz::CheckCapacity(static_cast<std::int64_t>(bits[0] % 100'000'001),
        static_cast<double>(bits[1] % 100'001) / 1'000, static_cast<double>(bits[2] % 601), costs);
    return 0;
}
