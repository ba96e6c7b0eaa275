// SPDX-License-Identifier: GPL-3.0-or-later
// Loans as offers have them, for the benchmarks, and their file for lot.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace morvanel {

// 5,000 to 500,000 in hundreds, 1 to 25 years, 0.5 to 12 % a year, the payment
// rounded up to the cent so that it repays the capital. One in three has its
// duration in years, another third has fees, one in two has an insurance;
// half the file has the decimal comma.
struct GeneratedLoan {
    double capital;
    double payment;
    double months;
    double ratePercent; // the contract rate the payment comes from
    double fees;        // 0: none
    double insurance;   // 0: none
};

struct GeneratedLoans {
    std::vector<GeneratedLoan> values;
    std::string csv; // capital;mensualite;duree;unite;frais;assurance
};

// The same loans for the same count, whatever the machine.
GeneratedLoans GenerateLoans(std::size_t count);

// The million loans that the benchmarks share, made once.
inline constexpr int benchLoanCount = 1'000'000;
const GeneratedLoans& BenchLoans();

} // namespace morvanel
