// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's table of any bytes, against an offer of one loan or of two: it is
// read, or refused by a message that names the file and is safe for a
// terminal. A table read has at most the longest loan's lines; each line is
// matched to at most one instalment, the lines that differ and the
// instalments missing are counted within the tables, the interest is the sum
// of either side's, the diagnosis tries no more lines than it has and gives
// none fewer than the offer's rule, and the section says « conforme » exactly
// when the tables are the same, with no "inf" or "nan".

#include "calc/amortisation.h"
#include "calc/interest_diagnosis.h"
#include "cli/bank_table_file.h"
#include "cli/bank_table_report.h"
#include "fuzz/text_checks.h"

#include <cstdint>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>

namespace morvanel::fuzz {
namespace {

// 1 000,00 at 12 % over 3 months, its first instalment 45 days after the
// funds; and with it a second loan of 500,00.
LoanOffer OfferOf(bool twoLoans)
{
    LoanOffer offer;
    OfferLoan loan;
    loan.capitalCents = 100000;
    loan.ratePercent = 12;
    loan.periods = 3;
    offer.loans.push_back(loan);
    if (twoLoans) {
        loan.capitalCents = 50000;
        offer.loans.push_back(loan);
    }
    offer.dates.disbursement = CalendarDate{2025, 1, 15};
    offer.dates.firstInstalment = CalendarDate{2025, 3, 1};
    return offer;
}

void RequireComparison(const OfferLoanTable& table, std::span<const BankRow> bank)
{
    const BankComparison comparison = CompareBankTable(table, bank);
    Require(comparison.lines.size() == bank.size());
    Require(comparison.differingLines <= bank.size() && comparison.missingRows <= table.rows.size());
    Require(comparison.firstDiffering.has_value() == (comparison.differingLines > 0));
    for (const BankLine& line : comparison.lines)
        Require(!line.offerRow || *line.offerRow < table.rows.size());
    Require(comparison.bankInterest
        == std::accumulate(bank.begin(), bank.end(), std::int64_t{0},
            [](std::int64_t sum, const BankRow& row) { return sum + row.interest; }));
    const std::vector<InterestLine> lines = InterestLinesOf(table, bank, comparison);
    Require(lines.size() <= bank.size());
    const InterestDiagnosis diagnosis = DiagnoseInterest(lines, table.periodRate, table.periodsPerYear);
    Require(diagnosis.checked == lines.size() && diagnosis.byBest <= diagnosis.checked);
    Require(diagnosis.byBest >= diagnosis.byOffer);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace morvanel;
    using namespace morvanel::fuzz;
    if (size == 0)
        return 0;
    const LoanOffer offer = OfferOf(data[0] % 2 == 1);
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const BankTableReading reading = ReadBankTable(in, "le fichier « banque.csv »");
    for (const std::string& note : reading.notes)
        RequireTerminalSafe(note, 4096);
    if (!reading.error.empty()) {
        Require(reading.error.find("« banque.csv »") != std::string::npos);
        RequireTerminalSafe(reading.error, 4096);
        return 0;
    }
    Require(!reading.rows.empty() && reading.rows.size() <= maxLoanMonths);
    const OfferSchedule schedule = DrawOffer(offer);
    Require(schedule.status == OfferStatus::Drawn);
    for (std::size_t loan = 0; loan < offer.loans.size(); ++loan)
        RequireComparison(LoanTableOf(offer, schedule, loan), reading.rows);
    std::string text;
    const BankTableVerdict verdict
        = AppendBankTableCheck(offer, schedule, reading.rows, "banque.csv", ",", text);
    Require(!NamesInfOrNan(text));
    const bool conforming = text.find("Verdict") != std::string::npos
        && text.find("écart : le tableau de la banque") == std::string::npos;
    Require((verdict == BankTableVerdict::Same)
        == (conforming && text.find("d'un prêt que l'offre n'a pas") == std::string::npos));
    return 0;
}
