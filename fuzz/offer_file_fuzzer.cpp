// SPDX-License-Identifier: GPL-3.0-or-later
// An offer file of any bytes: it is read, or refused by a message that names
// the file and a line and is safe for a terminal. An offer read is drawn, or
// refused by a message; a drawn one repays each loan's capital, and what it
// grew by in a total deferral, to the cent, its costs add up, and its texts
// show no "inf" or "nan" but in the names given, verifier's figures among
// them, which judge what the offer states, and its debt-ratio rule, which
// judges an offer that gives the household's income.

#include "calc/offer_figures.h"
#include "cli/debt_ratio_check.h"
#include "cli/offer_file.h"
#include "cli/offer_report.h"
#include "cli/offer_table.h"
#include "cli/offer_writer.h"
#include "cli/stated_figures.h"
#include "fuzz/text_checks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel::fuzz {
namespace {

// Each loan repays all it owed: its capital and the interest a total deferral
// added, the capital owed falling to 0 on its last row.
void RequireRepaid(const LoanOffer& offer, const OfferFigures& figures)
{
    std::vector<std::int64_t> repaid(offer.loans.size(), 0);
    std::vector<std::int64_t> added(offer.loans.size(), 0);
    std::vector<std::int64_t> last(offer.loans.size(), -1);
    for (const OfferRow& row : figures.schedule.rows) {
        repaid[row.loan] += row.capitalRepaid;
        if (row.payment == 0 && row.capitalRepaid == 0)
            added[row.loan] += row.interest;
        last[row.loan] = row.capitalOwed;
    }
    for (std::size_t loan = 0; loan < offer.loans.size(); ++loan) {
        Require(repaid[loan] == offer.loans[loan].capitalCents + added[loan]);
        Require(last[loan] == 0);
    }
    Require(figures.costOfCredit == figures.interest + figures.fees + figures.compulsoryInsurance);
    Require(figures.owed == figures.capital + figures.costOfCredit);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    using namespace morvanel::fuzz;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const OfferReading reading = ReadOffer(text, "offre.toml");
    if (!reading.offer) {
        Require(reading.error.starts_with("« offre.toml », ligne "));
        RequireTerminalSafe(reading.error, 4096);
        return 0;
    }
    const OfferFigures figures = FigureOffer(*reading.offer);
    const std::string failure = OfferFailureText(*reading.offer, figures);
    if (figures.status != OfferStatus::Drawn || figures.rateStatus != DatedRateStatus::Found) {
        Require(!failure.empty());
        return 0;
    }
    Require(failure.empty());
    RequireRepaid(*reading.offer, figures);
    // The names as read are the user's words, which may be "inf".
    LoanOffer named = *reading.offer;
    for (OfferLoan& loan : named.loans)
        loan.name = "nom";
    for (OfferFee& fee : named.fees)
        fee.name = "nom";
    for (OfferInsurance& insurance : named.insurances)
        insurance.borrower = "nom";
    OfferFigures renamed = figures;
    for (BorrowerFigures& borrower : renamed.borrowers)
        borrower.borrower = "nom";
    Require(!NamesInfOrNan(OfferText(named, renamed, ",")));
    Require(!NamesInfOrNan(OfferTableText(named, renamed, ",")));
    Require(!NamesInfOrNan(OfferCsv(named, renamed)));
    const CheckOptions options;
    CheckVerdict verdict = CheckVerdict::Unusable;
    Require(!NamesInfOrNan(StatedFiguresText({named, renamed, options}, verdict)));
    Require(verdict == (named.announcement ? CheckVerdict::Passes : CheckVerdict::NotJudged)
        || verdict == CheckVerdict::Fails);
    verdict = CheckVerdict::Unusable;
    Require(!NamesInfOrNan(DebtRatioText({named, renamed, options}, verdict)));
    Require(verdict == (named.incomeCents ? CheckVerdict::Passes : CheckVerdict::NotJudged)
        || (named.incomeCents && verdict == CheckVerdict::Fails));
    return 0;
}
