// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the benchmarks' file of loans, for lot and its peers: make_loans
// [COUNT], a million by default.
#include "bench/generated_loans.h"

#include <cstdlib>
#include <iostream>

int main(int argc, char* argv[])
{
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;
    std::cout << morvanel::GenerateLoans(count).csv;
    return std::cout.flush() ? 0 : 1;
}
