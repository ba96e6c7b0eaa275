// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's table of one loan beside the offer's: the lines matched, their
// amounts compared to the cent, the interest summed on either side.
#include "calc/bank_table.h"

#include <algorithm>
#include <numeric>

namespace morvanel {

namespace {

int MonthKey(const CalendarDate& date)
{
    return date.year * 12 + date.month;
}

// The offer's instalment that each bank line is, among the loan's rows, in a
// time proportional to the lines.
class Matcher {
public:
    explicit Matcher(const OfferLoanTable& table) : rows(table.rows)
    {
        if (!rows.empty() && rows.front().date)
            for (const OfferRow& row : rows)
                months.push_back(MonthKey(*row.date));
    }

    std::optional<std::size_t> Match(const BankRow& row, std::size_t place) const
    {
        // The instalment of the same month: a bank moves a due date that falls
        // on a day it is closed, and the date is then a difference of the line.
        // A date says which instalment a line is better than a number, which
        // an export may count from the funds' release or in months.
        if (row.date && !months.empty()) {
            const auto at = std::ranges::lower_bound(months, MonthKey(*row.date));
            if (at == months.end() || *at != MonthKey(*row.date))
                return {};
            return static_cast<std::size_t>(at - months.begin());
        }
        if (row.number) {
            const std::int64_t first = rows.empty() ? 1 : rows.front().period;
            if (*row.number < first || *row.number - first >= static_cast<std::int64_t>(rows.size()))
                return {};
            return static_cast<std::size_t>(*row.number - first);
        }
        if (place < rows.size())
            return place;
        return {};
    }

private:
    std::span<const OfferRow> rows;
    std::vector<int> months; // of each row's date, in order
};

std::vector<BankAmount> Differing(const BankRow& bank, const OfferRow& offer)
{
    std::vector<BankAmount> amounts;
    if (bank.date && offer.date && *bank.date != *offer.date)
        amounts.push_back(BankAmount::Date);
    if (PaymentApart(bank, InsuranceOf(offer)) != offer.payment)
        amounts.push_back(BankAmount::Payment);
    if (bank.interest != offer.interest)
        amounts.push_back(BankAmount::Interest);
    if (bank.capitalRepaid != offer.capitalRepaid)
        amounts.push_back(BankAmount::CapitalRepaid);
    if (bank.capitalOwed != offer.capitalOwed)
        amounts.push_back(BankAmount::CapitalOwed);
    if (bank.insurance && *bank.insurance != InsuranceOf(offer))
        amounts.push_back(BankAmount::Insurance);
    return amounts;
}

} // namespace

OfferLoanTable LoanTableOf(const LoanOffer& offer, const OfferSchedule& schedule, std::size_t loan)
{
    OfferLoanTable table;
    table.loan = loan;
    const auto first = std::ranges::find(schedule.rows, loan, &OfferRow::loan);
    const auto last
        = std::find_if(first, schedule.rows.end(), [&](const OfferRow& r) { return r.loan != loan; });
    table.rows = std::span<const OfferRow>(first, last);
    table.capitalCents = offer.loans[loan].capitalCents;
    table.periodRate = schedule.loans[loan].periodRate;
    table.periodsPerYear = PeriodsPerYear(offer.loans[loan].periodicity);
    table.brokenPeriodDays = schedule.loans[loan].brokenPeriodDays;
    table.disbursement = schedule.disbursement;
    return table;
}

std::optional<std::size_t> BankTableLoan(
    const LoanOffer& offer, const OfferSchedule& schedule, std::span<const BankRow> bank)
{
    if (schedule.loans.size() == 1)
        return 0;
    if (bank.empty())
        return {};
    const std::int64_t before = bank.front().capitalRepaid + bank.front().capitalOwed;
    std::optional<std::size_t> loan;
    for (std::size_t index = 0; index < offer.loans.size(); ++index) {
        if (offer.loans[index].capitalCents != before)
            continue;
        if (loan)
            return {};
        loan = index;
    }
    return loan;
}

std::int64_t PaymentApart(const BankRow& row, std::int64_t offerInsurance)
{
    const std::int64_t insurance = row.insurance.value_or(offerInsurance);
    if (insurance != 0 && row.payment == row.interest + row.capitalRepaid + insurance)
        return row.payment - insurance;
    return row.payment;
}

std::int64_t InsuranceOf(const OfferRow& row)
{
    return std::accumulate(row.insurance.begin(), row.insurance.end(), std::int64_t{0});
}

BankComparison CompareBankTable(const OfferLoanTable& table, std::span<const BankRow> bank)
{
    BankComparison comparison;
    std::vector<bool> given(table.rows.size(), false);
    const Matcher matcher(table);
    for (std::size_t place = 0; place < bank.size(); ++place) {
        BankLine line;
        line.offerRow = matcher.Match(bank[place], place);
        if (line.offerRow) {
            given[*line.offerRow] = true;
            line.differing = Differing(bank[place], table.rows[*line.offerRow]);
        }
        if (line.differing == std::vector{BankAmount::Date})
            ++comparison.movedDates;
        if (line.Differs()) {
            ++comparison.differingLines;
            if (!comparison.firstDiffering)
                comparison.firstDiffering = place;
        }
        comparison.bankInterest += bank[place].interest;
        comparison.lines.push_back(std::move(line));
    }
    for (std::size_t row = 0; row < table.rows.size(); ++row) {
        comparison.offerInterest += table.rows[row].interest;
        if (given[row])
            continue;
        ++comparison.missingRows;
        if (!comparison.firstMissing)
            comparison.firstMissing = row;
    }
    return comparison;
}

} // namespace morvanel
