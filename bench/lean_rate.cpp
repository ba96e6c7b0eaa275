// SPDX-License-Identifier: GPL-3.0-or-later
// The floor of lot's rate question: the period rate alone of every loan of a
// file of bench/make_loans, as lean as a program can be: the file mapped in
// memory, cut into one range of whole lines a thread, each line's numbers
// read by hand (digits and one decimal comma or point, the duration in months
// or years), the exact rates solved side by side (SolveExactRates) and
// written as lot writes taux_periode, each thread's text written in order at
// the end. Usage: lean_rate FILE [THREADS].
#include "calc/exact_rate_lanes.h"
#include "calc/number_writing.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace morvanel {
namespace {

constexpr std::array<double, 19> powersOfTen{
    1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18};

// A number of up to 15 digits with at most one decimal separator, up to the
// field's end: whole digits over a power of ten, correctly rounded.
double ReadField(const char*& p)
{
    std::int64_t digits = 0;
    int decimals = -1;
    for (; *p != ';' && *p != '\n'; ++p) {
        if (*p == ',' || *p == '.')
            decimals = 0;
        else {
            digits = 10 * digits + (*p - '0');
            decimals += decimals >= 0;
        }
    }
    ++p;
    return static_cast<double>(digits) / powersOfTen[static_cast<std::size_t>(std::max(decimals, 0))];
}

// The rates of the lines of text, one a line, at the end of out.
void RatesOf(std::string_view text, std::string& out)
{
    constexpr std::size_t block = 4'096;
    std::vector<RateTerms> loans;
    std::vector<ExactRate> rates(block);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        loans.clear();
        while (p < end && loans.size() < block) {
            RateTerms loan;
            loan.capital = ReadField(p);
            loan.payment = ReadField(p);
            loan.months = ReadField(p);
            if (*p == 'a')
                loan.months *= 12;
            p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p))) + 1;
            loans.push_back(loan);
        }
        SolveExactRates(loans, std::span(rates).first(loans.size()));
        for (std::size_t i = 0; i < loans.size(); ++i) {
            AppendFixed(out, 100 * rates[i].monthlyRate, 6, ",");
            out += '\n';
        }
    }
}

} // namespace
} // namespace morvanel

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("usage: lean_rate FILE [THREADS]\n", stderr);
        return 2;
    }
    const int file = open(argv[1], O_RDONLY);
    struct stat status { };
    if (file < 0 || fstat(file, &status) != 0) {
        std::perror(argv[1]);
        return 2;
    }
    const auto size = static_cast<std::size_t>(status.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file, 0);
    if (mapped == MAP_FAILED) {
        std::perror(argv[1]);
        return 2;
    }
    madvise(mapped, size, MADV_SEQUENTIAL);
    const std::string_view text(static_cast<const char*>(mapped), size);
    const std::string_view body = text.substr(std::min(text.find('\n') + 1, size));
    const unsigned threads = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2]))
                                      : std::max(1u, std::thread::hardware_concurrency());

    // One range of whole lines a thread.
    std::vector<std::string_view> ranges;
    std::size_t start = 0;
    for (unsigned t = 1; t <= threads && start < body.size(); ++t) {
        std::size_t stop = t == threads ? body.size() : std::max(start, body.size() / threads * t);
        stop = std::min(body.find('\n', stop), body.size() - 1) + 1;
        ranges.push_back(body.substr(start, stop - start));
        start = stop;
    }
    std::vector<std::string> outs(ranges.size());
    std::vector<std::thread> workers;
    for (std::size_t t = 0; t < ranges.size(); ++t)
        workers.emplace_back([&, t] { morvanel::RatesOf(ranges[t], outs[t]); });
    for (std::thread& worker : workers)
        worker.join();
    std::fputs("taux_periode\n", stdout);
    for (const std::string& out : outs)
        std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 3;
}
