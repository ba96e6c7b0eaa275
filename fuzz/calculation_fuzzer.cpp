// SPDX-License-Identifier: GPL-3.0-or-later
// The Calculer button's whole path, from the entry texts to the texts shown,
// for a few clicks on the same window. Each click takes four texts from the
// input, in this order: capital, payment, duration, and the unit picked before
// the click. They are split as FuzzedDataProvider::ConsumeRandomLengthString
// splits: a backslash and the byte after it end a text, two backslashes stand
// for one. So "50000\n480\n120\nmois" is the window's start values.

#include "calc/failure_texts.h"
#include "calc/number_writing.h"
#include "calc/window_texts.h"
#include "fuzz/text_checks.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

constexpr int maxClicks = 4;
constexpr std::int16_t passLimit = 32'767;
constexpr double stopThreshold = 0.0001;
constexpr std::array<std::string_view, 3> separators{".", ",", "\u066b"};

void RequireMessage(std::string_view text)
{
    Require(!text.empty() && !NamesInfOrNan(text));
}

void CheckUnit(LoanFigures& figures, std::string_view unitText)
{
    const std::int16_t before = figures.unitFactor;
    SelectUnit(figures, unitText);
    const std::int16_t expected = unitText == "année" ? 12 : unitText == "mois" ? 1 : before;
    Require(figures.unitFactor == expected);
}

void CheckResults(const LoanFigures& f)
{
    Require(std::isfinite(f.totalCost) && std::isfinite(f.costPercent) && std::isfinite(f.monthlyRate)
        && std::isfinite(f.checkPayment) && std::isfinite(f.annualRate) && f.iterations >= 1);
    // The passes end at the first shortfall of at most the threshold.
    Require(f.payment - f.checkPayment <= stopThreshold);
    for (const std::string_view separator : separators) {
        const std::array<std::string, 5> texts = ResultTexts(f, separator);
        RequireFigure(texts[0], ratePattern, separator);
        RequireFigure(texts[1], "0", separator);
        Require(texts[1] == std::to_string(f.iterations));
        RequireFigure(texts[2], checkPaymentPattern, separator);
        RequireFigure(texts[3], totalCostPattern, separator);
        RequireFigure(texts[4], costPercentPattern, separator);
    }
}

void CheckRate(LoanFigures& f)
{
    const RateStatus status = ComputeRate(f);
    // The pass count is 16 bits: a pass beyond the limit would show as 0 or less.
    if (status != RateStatus::ZeroCapital && status != RateStatus::ZeroDuration)
        Require(f.iterations >= 1);
    if (status == RateStatus::PassLimit)
        Require(f.iterations == passLimit && f.payment - f.checkPayment > stopThreshold);
    if (status == RateStatus::Found)
        CheckResults(f);
    else
        RequireMessage(RateFailureMessage(status));
}

void CheckWarning(const LoanFigures& f)
{
    const Bounds bounds = WarningBounds(f);
    const std::array<std::string, 2> labels = BoundLabels(bounds);
    const std::array<double, 2> values{bounds.minPayment, bounds.minCount};
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (std::isfinite(values[i])) {
            const std::string text = NumberText(values[i]);
            RequireFigure(text, "0", ".");
            Require(labels[i] == text);
        } else {
            RequireMessage(labels[i]);
        }
    }
    RequireMessage(WarningMessage(bounds.minPayment, bounds.minCount));
}

void Click(LoanFigures& figures, FuzzedDataProvider& input)
{
    const std::string capital = input.ConsumeRandomLengthString();
    const std::string payment = input.ConsumeRandomLengthString();
    const std::string duration = input.ConsumeRandomLengthString();
    CheckUnit(figures, input.ConsumeRandomLengthString());

    ReadEntries(figures, capital, payment, duration);
    const std::string_view rangeMessage = EntryRangeMessage(figures);
    if (!rangeMessage.empty()) {
        RequireMessage(rangeMessage);
        return;
    }
    if (PaymentsExceedCapital(figures))
        CheckRate(figures);
    else
        CheckWarning(figures);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    morvanel::LoanFigures figures;
    figures.unitFactor = 1;
    int clicks = 0;
    do
        morvanel::fuzz::Click(figures, input);
    while (input.remaining_bytes() > 0 && ++clicks < morvanel::fuzz::maxClicks);
    return 0;
}
