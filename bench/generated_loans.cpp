// SPDX-License-Identifier: GPL-3.0-or-later
// Generating the benchmarks' loans and their CSV.
#include "bench/generated_loans.h"

#include <cmath>
#include <random>
#include <sstream>

namespace morvanel {

GeneratedLoans GenerateLoans(std::size_t count)
{
    GeneratedLoans made;
    std::mt19937_64 random(12);
    std::uniform_int_distribution<int> hundreds(50, 5'000);
    std::uniform_int_distribution<int> years(1, 25);
    std::uniform_real_distribution<double> annualRate(0.005, 0.12);
    std::uniform_int_distribution<int> fees(1, 2'000);
    std::uniform_int_distribution<int> insuranceCents(500, 5'000);
    made.csv = "capital;mensualite;duree;unite;frais;assurance\n";
    for (std::size_t i = 0; i < count; ++i) {
        const double capital = 100.0 * hundreds(random);
        const int duration = years(random);
        const double rate = annualRate(random) / 12;
        const double months = 12.0 * duration;
        const double payment
            = std::ceil(100 * capital * rate / -std::expm1(-months * std::log1p(rate))) / 100;
        const bool inYears = i % 3 == 0;
        const double fee = i % 3 == 1 ? fees(random) : 0;
        const double insurance = i % 2 == 0 ? insuranceCents(random) / 100.0 : 0;
        made.values.push_back({capital, payment, months, 1200 * rate, fee, insurance});
        std::ostringstream line;
        line.precision(17);
        line << capital << ';' << payment << ';' << (inYears ? duration : 12 * duration) << ';'
             << (inYears ? "année" : "mois") << ';';
        if (fee > 0)
            line << fee;
        line << ';';
        if (insurance > 0)
            line << insurance;
        line << '\n';
        std::string text = line.str();
        if (i % 2 == 0) // half with the decimal comma
            for (char& c : text)
                c = c == '.' ? ',' : c;
        made.csv += text;
    }
    return made;
}

const GeneratedLoans& BenchLoans()
{
    static const GeneratedLoans loans = GenerateLoans(benchLoanCount);
    return loans;
}

} // namespace morvanel
