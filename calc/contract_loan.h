// SPDX-License-Identifier: GPL-3.0-or-later
// A loan at its contract rate: the instalment, the capital or the duration
// from the two others, each with the bank's schedule of the loan found, and
// the insurance stated as a yearly rate of the capital.
#pragma once

#include "calc/amortisation.h"

#include <cstdint>
#include <optional>

namespace morvanel {

// Why a contract loan has its figures or not. Found means every figure is set.
enum class ContractStatus {
    Found,
    NotFinite,          // an amount, the rate or the duration is infinite or not a number
    CapitalNotPositive, // the capital given is below one cent once rounded to the cent
    PaymentNotPositive, // the instalment given is below one cent once rounded to the cent
    RateNegative,       // the contract rate is below 0
    MonthsNotWhole,     // the duration is below one month or not a whole number of months
    DurationTooLong,    // the duration given or found is beyond maxLoanMonths
    AmountTooLarge,     // an amount given or found, or a total, is beyond maxCents
    NeverRepaid,        // the instalment does not exceed the first month's interest
    BelowOneCent,       // the instalment or the capital found is below one cent
};

// A loan at its contract rate, as the bank's schedule draws it. Amounts in cents.
struct ContractLoan {
    ContractStatus status = ContractStatus::Found;
    double monthlyRate = 0;       // ContractMonthlyRate of the contract rate
    std::int64_t capital = 0;     // lent
    std::int64_t payment = 0;     // the instalment of every month but the last
    std::int64_t lastPayment = 0; // the last month's, which takes the rounding residue
    std::int64_t months = 0;      // the schedule's rows
    std::int64_t interest = 0;    // the cost of the interest: the schedule's total interest
    // With NeverRepaid, beside the instalment: the first month's interest,
    // which an instalment must exceed.
    std::int64_t firstInterest = 0;
};

// The monthly rate of a yearly contract rate (taux débiteur) in percent, as a
// fraction: a twelfth of it, ratePercent / 1200; 0 for −0.
double ContractMonthlyRate(double ratePercent);

// The instalment that repays the capital at the contract rate over the months:
// the annuity payment C r / (1 − (1 + r)^−n) (C / n at 0 %), rounded to the
// nearest cent, then the schedule of that instalment. Its last instalment
// takes the residue of the rounding; months is below the months given only
// when the instalment is so small that the half cents of its rounding up add
// up to more than an instalment, and the capital is repaid early.
// capital is an amount as read (ToCents), months a whole count.
ContractLoan PaymentFromRate(double capital, double ratePercent, double months);

// The largest capital that the instalment repays at the contract rate over
// the months: searched up and down from the present value
// P (1 − (1 + r)^−n) / r (n P at 0 %), floored to the cent, for the rounding
// of the interest: the schedule of the capital found closes with a last
// instalment not above the instalment, and that of one cent more would not.
ContractLoan CapitalFromRate(double payment, double ratePercent, double months);

// The number of months in which the instalment repays the capital at the
// contract rate: the first month of the schedule whose instalment covers all
// that is owed, the last instalment then at most the instalment (the spreadsheets'
// NPER rounded up, but for the rounding of the interest). Refused (NeverRepaid)
// when the instalment does not exceed the first month's interest, and
// (DurationTooLong) beyond maxLoanMonths.
ContractLoan MonthsFromRate(double capital, double payment, double ratePercent);

// A loan of PaymentFromRate or MonthsFromRate before its one schedule is
// drawn, for a file of loans to draw the schedules side by side: the terms of
// the schedule, or the loan refused before any.
struct ContractTerms {
    std::optional<ScheduleTerms> schedule;
    ContractLoan refused;
    bool lastWithinPayment = false; // the duration is asked: a last instalment above P is too long
};

ContractTerms PaymentTermsFromRate(double capital, double ratePercent, double months);
ContractTerms MonthsTermsFromRate(double capital, double payment, double ratePercent);

// The loan of those terms, given the totals of their schedule (AmortiseTotals).
ContractLoan ScheduledLoan(const ContractTerms& terms, const AmortisationTotals& totals);

// The terms of the loan's schedule, for Amortise, with the insurance paid each
// month and the fees paid at signing, in cents.
ScheduleTerms TermsOf(const ContractLoan& loan, std::int64_t insurance = 0, std::int64_t fees = 0);

struct MonthlyInsurance {
    ContractStatus status = ContractStatus::Found;
    std::int64_t insurance = 0; // cents a month
};

// The monthly insurance of a yearly rate in percent of the capital borrowed,
// as offers state it: capital × ContractMonthlyRate(ratePercent), to the
// nearest cent as the interest of a schedule is.
MonthlyInsurance InsuranceFromRate(std::int64_t capital, double ratePercent);

} // namespace morvanel
