// SPDX-License-Identifier: GPL-3.0-or-later
// The exact rate search on any capital, payment and duration (three doubles
// from the input's bytes): it refuses the loans that have no rate, finds the
// rate of every other loan but those so far out that the figures leave the
// range of a double, and a rate that it finds repays the capital, the annuity
// equation computed again in extended precision holding to a relative 1e-12;
// payments that add up exactly to the capital have the rate 0.

#include "calc/exact_rate.h"
#include "fuzz/text_checks.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace morvanel::fuzz {
namespace {

// The present value of the payments at the rate, in long double.
long double PresentValue(long double payment, long double months, long double rate)
{
    return payment * (-std::expm1(-months * std::log1p(rate)) / rate);
}

// Amounts and durations far from the limits of a double, for which the
// search may not answer that the figures are beyond them.
bool Ordinary(double capital, double payment, double months)
{
    const auto moderate = [](double amount) { return amount >= 1e-100 && amount <= 1e100; };
    return moderate(capital) && moderate(payment) && months <= 1e12;
}

void Check(double capital, double payment, double months)
{
    const ExactRate found = SolveExactRate(capital, payment, months);
    const bool hasRate = std::isfinite(capital) && std::isfinite(payment) && std::isfinite(months)
        && capital > 0 && payment > 0 && months >= 1 && months * payment >= capital;
    Require(found.iterations >= 0 && found.iterations <= exactRateIterationLimit);
    if (!hasRate) {
        Require(found.status != ExactRateStatus::Found && found.status != ExactRateStatus::IterationLimit);
        return;
    }
    const bool outOfRange
        = found.status == ExactRateStatus::NotFinite || found.status == ExactRateStatus::DurationTooLong;
    Require(found.status == ExactRateStatus::Found || (outOfRange && !Ordinary(capital, payment, months)));
    if (found.status != ExactRateStatus::Found)
        return;
    if (months * payment == capital) {
        Require(found.monthlyRate == 0 && !std::signbit(found.monthlyRate) && found.iterations == 0);
        return;
    }
    Require(std::isfinite(found.monthlyRate) && found.monthlyRate > 0);
    const long double value = PresentValue(payment, months, found.monthlyRate);
    Require(std::fabs(value - capital) <= 1e-12L * capital);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    double values[3] = {50'000, 480, 120};
    std::memcpy(values, data, std::min(size, sizeof values));
    morvanel::fuzz::Check(values[0], values[1], values[2]);
    return 0;
}
