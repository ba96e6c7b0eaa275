// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's table of one loan set beside the offer's: its lines matched to the
// offer's instalments, the amounts that differ, and the totals of interest.
#pragma once

#include "calc/offer_schedule.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace morvanel {

// One line of a bank's table as exported, amounts in cents.
struct BankRow {
    long line = 0;                      // its line in the bank's file, to name it
    std::optional<std::int64_t> number; // the instalment's number, when the table gives it
    std::optional<std::int64_t> loan;   // the loan's number in the offer, from 1, when the table gives it
    std::optional<CalendarDate> date;
    std::int64_t payment = 0; // the instalment, insurance apart or included
    std::int64_t interest = 0;
    std::int64_t capitalRepaid = 0;
    std::int64_t capitalOwed = 0; // after the instalment
    std::optional<std::int64_t> insurance;
};

// The amounts of a line that may differ, in the order a report gives them.
enum class BankAmount { Date, Payment, Interest, CapitalRepaid, CapitalOwed, Insurance };

// One loan of the offer as the bank's table is held against it.
struct OfferLoanTable {
    std::size_t loan = 0;           // its index in the offer
    std::span<const OfferRow> rows; // its instalments, period by period
    std::int64_t capitalCents = 0;
    double periodRate = 0; // the contract rate of one period, as a fraction
    int periodsPerYear = 12;
    std::optional<std::int64_t> brokenPeriodDays; // the first period's days, when it is not one period
    std::optional<CalendarDate> disbursement;
};

// The loan of a drawn offer: its rows and terms.
OfferLoanTable LoanTableOf(const LoanOffer& offer, const OfferSchedule& schedule, std::size_t loan);

// The loan of a drawn offer that the bank's table is of: the only one, or the
// one whose capital is what the bank's first line owed before its instalment
// (its capital repaid and owed after); nothing when none or several are.
std::optional<std::size_t> BankTableLoan(
    const LoanOffer& offer, const OfferSchedule& schedule, std::span<const BankRow> bank);

// The bank's instalment without insurance: its own, or less the insurance when
// it is the interest, the capital repaid and the insurance together: the
// bank's insurance when it gives it, else the offer's of that instalment.
std::int64_t PaymentApart(const BankRow& row, std::int64_t offerInsurance = 0);

// The offer's insurance of one instalment: every borrower's.
std::int64_t InsuranceOf(const OfferRow& row);

// A bank's line beside the offer's instalment of the same number (or date, or
// place in the table).
struct BankLine {
    std::optional<std::size_t> offerRow; // in the loan's rows; none when the offer has no such instalment
    std::vector<BankAmount> differing;   // empty when the line is the offer's to the cent
    bool Differs() const { return !offerRow || !differing.empty(); }
};

struct BankComparison {
    std::vector<BankLine> lines;               // one for each bank row
    std::size_t differingLines = 0;            // the bank's lines that differ or that the offer has not
    std::optional<std::size_t> firstDiffering; // the first of them, in the bank's rows
    std::size_t missingRows = 0;               // the offer's instalments that no bank line gives
    std::optional<std::size_t> firstMissing;   // the first of them, in the loan's rows
    std::int64_t bankInterest = 0;             // the sum of the bank's lines
    std::int64_t offerInterest = 0;            // the sum of the loan's rows
    std::size_t movedDates = 0;                // the lines that differ by their date alone
    bool Identical() const { return differingLines == 0 && missingRows == 0; }
    // Every amount the offer's, some due dates moved within their month, as a
    // bank moves one that falls on a day it is closed.
    bool SameAmounts() const { return differingLines == movedDates && missingRows == 0; }
};

// The bank's lines matched to the loan's instalments: by the month of their
// date when both tables are dated, else by their number when they give one,
// else by their place; each line's
// amounts compared to the cent, its date when both have one and its insurance
// when the bank gives it.
BankComparison CompareBankTable(const OfferLoanTable& table, std::span<const BankRow> bank);

} // namespace morvanel
