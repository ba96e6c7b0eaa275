// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the Calculer button's path.
#include "calc/rate_outcome.h"

#include "calc/failure_texts.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <limits>

namespace morvanel {
namespace {

using test::PrintTo;

struct OutcomeCase {
    const char* name;
    double capital;
    double payment;
    double months;
    std::string_view failure;
    std::optional<Bounds> bounds;
};

class Outcomes : public testing::TestWithParam<OutcomeCase> { };

TEST_P(Outcomes, FollowTheCalculerButtonsPath)
{
    const OutcomeCase& c = GetParam();
    LoanFigures figures;
    figures.capital = c.capital;
    figures.payment = c.payment;
    figures.months = c.months;
    const RateOutcome outcome = CalculateRate(figures);
    EXPECT_EQ(outcome.failure, c.failure);
    ASSERT_EQ(outcome.bounds.has_value(), c.bounds.has_value());
    if (c.bounds) {
        EXPECT_EQ(outcome.bounds->minPayment, c.bounds->minPayment);
        EXPECT_EQ(outcome.bounds->minCount, c.bounds->minCount);
    }
    EXPECT_EQ(outcome.Found(), c.failure.empty() && !c.bounds);
    if (outcome.Found()) {
        EXPECT_EQ(figures.iterations, 92) << "the results are ComputeRate's";
    }
}

constexpr double infinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(Loans, Outcomes,
    testing::Values(OutcomeCase{"StartValues", 50'000, 480, 120, {}, {}},
        OutcomeCase{"PaymentsBelowCapital", 50'000, 400, 120, {}, Bounds{417, 126}},
        OutcomeCase{"PaymentsEqualCapital", 48'000, 400, 120, {}, Bounds{401, 121}},
        OutcomeCase{"ZeroCapital", 0, 480, 120, RateFailureMessage(RateStatus::ZeroCapital), {}},
        OutcomeCase{"PassLimit", 50'000, 416.70, 120, RateFailureMessage(RateStatus::PassLimit), {}},
        OutcomeCase{"InfiniteDurationBeforeTheTest", 50'000, 400, infinity,
            "La durée de l'emprunt est trop longue pour être calculée.\r\nSaisissez une durée plus courte.",
            {}}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace morvanel
