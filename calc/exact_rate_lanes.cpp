// SPDX-License-Identifier: GPL-3.0-or-later
// Interleaving the exact rate's searches: each evaluation of the annuity
// waits for the trial rate of the one before, a chain of log1p, expm1, exp
// and divisions, but the evaluations of other loans do not, so lanes of
// independent searches keep the processor busy while one is computed: their
// annuities are evaluated together, each function of the library called on
// every lane's rate before the next (AnnuitiesAt). From
// the Padé start of calc/exact_rate, four evaluations settle all but a few
// in ten thousand loans; those carry on alone, by the same steps, so that
// every rate is SolveExactRate's to the last bit.
#include "calc/exact_rate_lanes.h"

#include "calc/exact_rate_search.h"

#include <array>
#include <cassert>

namespace morvanel {

void SolveExactRates(std::span<const RateTerms> loans, std::span<ExactRate> rates)
{
    assert(rates.size() == loans.size());
    std::array<ExactRateSearch, exactRateLanes> searches{};
    std::array<std::size_t, exactRateLanes> loanOf{};
    std::size_t next = 0;
    while (next < loans.size()) {
        // Up to a lane a loan that needs a search; the others are answered now.
        std::size_t count = 0;
        for (; next < loans.size() && count < exactRateLanes; ++next) {
            const RateTerms& loan = loans[next];
            if (const auto answer = StartExactRate(loan.capital, loan.payment, loan.months, searches[count]))
                rates[next] = *answer;
            else
                loanOf[count++] = next;
        }
        // The lanes still searching, first active of them, their annuities
        // evaluated side by side.
        std::array<std::size_t, exactRateLanes> lanes{};
        std::size_t active = count;
        for (std::size_t i = 0; i < count; ++i)
            lanes[i] = i;
        std::array<double, exactRateLanes> trials{};
        std::array<double, exactRateLanes> months{};
        std::array<Annuity, exactRateLanes> annuities{};
        for (int step = 0; step < exactRateLaneSteps && active > 0; ++step) {
            for (std::size_t i = 0; i < active; ++i) {
                trials[i] = searches[lanes[i]].trial.x;
                months[i] = searches[lanes[i]].months;
            }
            AnnuitiesAt(std::span(trials).first(active), std::span(months).first(active),
                std::span(annuities).first(active));
            std::size_t kept = 0;
            for (std::size_t i = 0; i < active; ++i) {
                if (const auto answer = ExactRateStep(searches[lanes[i]], annuities[i]))
                    rates[loanOf[lanes[i]]] = *answer;
                else
                    lanes[kept++] = lanes[i];
            }
            active = kept;
        }
        for (std::size_t i = 0; i < active; ++i)
            rates[loanOf[lanes[i]]] = FinishExactRate(searches[lanes[i]]);
    }
}

} // namespace morvanel
