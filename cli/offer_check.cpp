// SPDX-License-Identifier: GPL-3.0-or-later
// The command verifier: its sections, in the order they are written, and
// its exit status.
#include "cli/offer_check.h"

#include "cli/bank_table_report.h"
#include "cli/debt_ratio_check.h"
#include "cli/diagnostics.h"
#include "cli/offer_report.h"
#include "cli/stated_figures.h"
#include "cli/usury_check.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace morvanel {

namespace {

// Each check of an offer, one line each: the figures it states, then the
// others as they come.
constexpr CheckSection sections[] = {
    CheckStatedFigures,
    CheckUsury,
    CheckDebtRatio,
    CheckBankTable,
};

} // namespace

int CheckStatus(std::span<const CheckVerdict> verdicts)
{
    if (std::ranges::find(verdicts, CheckVerdict::Unusable) != verdicts.end())
        return exitUnusable;
    if (std::ranges::find(verdicts, CheckVerdict::Fails) != verdicts.end())
        return exitNoFigures;
    return exitComputed;
}

int RunCheck(std::istream& in, std::string_view fileName, const CheckOptions& options, std::ostream& out,
    std::ostream& err)
{
    const auto read = ReadOfferInput(in, fileName, err);
    if (const int* status = std::get_if<int>(&read))
        return *status;
    const LoanOffer& offer = std::get<LoanOffer>(read);
    const OfferFigures figures = FigureOffer(offer);
    if (const std::string failure = OfferFailureText(offer, figures); !failure.empty()) {
        Tell(err, failure);
        return exitNoFigures;
    }
    const CheckInput input{offer, figures, options};
    std::vector<CheckVerdict> verdicts;
    bool written = false;
    for (const CheckSection section : sections) {
        // A section whose option is not given writes nothing, and has no blank line.
        std::ostringstream text;
        verdicts.push_back(section(input, text, err));
        if (!text.view().empty()) {
            out << (written ? "\n" : "") << text.view();
            written = true;
        }
        if (verdicts.back() == CheckVerdict::Unusable)
            break;
    }
    return CheckStatus(verdicts);
}

} // namespace morvanel
