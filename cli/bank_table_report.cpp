// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's table section of verifier: the comparison of calc/bank_table and
// the diagnosis of calc/interest_diagnosis, written as aligned French lines.
#include "cli/bank_table_report.h"

#include "calc/interest_diagnosis.h"
#include "calc/number_writing.h"
#include "cli/bank_table_file.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_report.h"
#include "cli/offer_table.h"
#include "cli/offer_writer.h"
#include "cli/quoted_text.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <utility>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view noLoanOfTheTable = " prêts, et aucun seul n'a pour capital ce que devait la "
                                              "première ligne de la banque : rien n'est jugé.\n";

// The labels of a line's amounts, by BankAmount.
constexpr std::array<std::string_view, 6> amountLabels{
    "  Date", "  Échéance", "  Intérêts", "  Capital remboursé", "  Capital restant dû", "  Assurance"};

std::string SignedCents(std::int64_t cents, std::string_view separator)
{
    return (cents > 0 ? "+" : "") + MessageCents(cents, separator);
}

// « échéance 12 du 05/01/2026 (ligne 13 du fichier) »
std::string BankLineName(const BankRow& row, std::optional<std::int64_t> period)
{
    std::string name = "échéance";
    if (const auto number = row.number ? row.number : period)
        name += " " + std::to_string(*number);
    if (row.date)
        name += " du " + DateText(*row.date);
    return name + " (ligne " + std::to_string(row.line) + " du fichier)";
}

std::string OfferRowName(const OfferRow& row)
{
    return "échéance " + std::to_string(row.period) + (row.date ? " du " + DateText(*row.date) : "");
}

// The bank's and the offer's amount of one kind.
std::pair<std::int64_t, std::int64_t> AmountsOf(BankAmount amount, const BankRow& bank, const OfferRow& offer)
{
    switch (amount) {
    case BankAmount::Payment:
        return {PaymentApart(bank, InsuranceOf(offer)), offer.payment};
    case BankAmount::Interest:
        return {bank.interest, offer.interest};
    case BankAmount::CapitalRepaid:
        return {bank.capitalRepaid, offer.capitalRepaid};
    case BankAmount::CapitalOwed:
        return {bank.capitalOwed, offer.capitalOwed};
    case BankAmount::Insurance:
        return {bank.insurance.value_or(0), InsuranceOf(offer)};
    case BankAmount::Date:
        break;
    }
    return {0, 0};
}

void AddFirstDiffering(const OfferLoanTable& table, std::span<const BankRow> bank,
    const BankComparison& comparison, std::string_view separator, LabelledLines& lines)
{
    const BankRow& row = bank[*comparison.firstDiffering];
    const BankLine& line = comparison.lines[*comparison.firstDiffering];
    if (!line.offerRow) {
        lines.emplace_back(
            "Première ligne qui diffère", BankLineName(row, {}) + " : l'offre n'a pas cette échéance");
        return;
    }
    const OfferRow& offer = table.rows[*line.offerRow];
    lines.emplace_back("Première ligne qui diffère", BankLineName(row, offer.period));
    for (const BankAmount amount : line.differing) {
        const std::string_view label = amountLabels[static_cast<std::size_t>(amount)];
        if (amount == BankAmount::Date) {
            lines.emplace_back(label, "banque " + DateText(*row.date) + ", offre " + DateText(*offer.date));
            continue;
        }
        const auto [ours, theirs] = AmountsOf(amount, row, offer);
        lines.emplace_back(label,
            "banque " + MessageCents(ours, separator) + ", offre " + MessageCents(theirs, separator)
                + ", écart " + SignedCents(ours - theirs, separator));
    }
}

// What the rule departs from the offer's by, in French.
std::string RuleText(const InterestRule& rule, const OfferLoanTable& table)
{
    std::vector<std::string> parts;
    if (rule.basis == YearBasis::Ratio365To360)
        parts.emplace_back(
            "intérêts comptés sur une année de 360 jours (les intérêts de chaque période × 365/360)");
    if (rule.basis == YearBasis::Days360)
        parts.emplace_back(
            "intérêts comptés sur une année de 360 jours (les jours de chaque période sur 360)");
    if (rule.rounding == CentRounding::Truncated)
        parts.emplace_back("intérêts tronqués au centime au lieu d'être arrondis");
    if (rule.first == FirstPeriod::WholePeriod)
        parts.emplace_back("première période, de " + std::to_string(table.brokenPeriodDays.value_or(0))
            + " jours, comptée comme une période entière");
    std::string text;
    for (const std::string& part : parts)
        text.append(text.empty() ? "" : ", et ").append(part);
    return text;
}

// « 3,60 % »
std::string PercentText(double percent, int decimals, std::string_view separator)
{
    std::string text;
    AppendFixed(text, percent, decimals, separator);
    return text + " %";
}

std::string LinesOf(std::size_t count, std::size_t of)
{
    return std::to_string(count) + " ligne" + (count > 1 ? "s" : "") + " sur " + std::to_string(of);
}

std::string DiagnosisText(const OfferLoanTable& table, std::span<const BankRow> bank,
    const BankComparison& comparison, std::string_view separator)
{
    const std::vector<InterestLine> interestLines = InterestLinesOf(table, bank, comparison);
    const InterestDiagnosis d = DiagnoseInterest(interestLines, table.periodRate, table.periodsPerYear);
    if (d.checked == 0)
        return "aucune ligne de la banque ne suit la précédente : ses intérêts ne peuvent être recalculés";
    if (d.diagnosed && d.bankRate)
        return "intérêts comptés au taux de "
            + PercentText(d.bankRate->percent, d.bankRate->decimals, separator)
            + " l'an, et non à celui de l'offre, "
            + PercentText(table.periodRate * table.periodsPerYear * 100, d.bankRate->decimals, separator)
            + " : ce taux donne au centime les intérêts de " + LinesOf(d.byBest, d.checked)
            + ", celui de l'offre de " + std::to_string(d.byOffer);
    if (d.diagnosed)
        return RuleText(d.best, table) + " : cette règle donne au centime les intérêts de "
            + LinesOf(d.byBest, d.checked) + ", celle de l'offre de " + std::to_string(d.byOffer);
    if (d.byOffer == d.checked)
        return "les intérêts de la banque suivent la règle de l'offre sur son propre capital restant dû ("
            + LinesOf(d.byOffer, d.checked) + ") : l'écart vient d'ailleurs";
    return "aucune des règles essayées (année de 360 jours, intérêts tronqués, première période comptée "
           "entière) ne donne les intérêts de la banque ; celle de l'offre en donne "
        + LinesOf(d.byOffer, d.checked);
}

std::string VerdictText(const BankComparison& comparison)
{
    if (comparison.Identical())
        return "conforme : le tableau de la banque est celui de l'offre, au centime";
    if (comparison.SameAmounts())
        return "conforme : les montants de la banque sont ceux de l'offre, au centime, "
            + std::string(comparison.movedDates == 1 ? "une échéance tombant" : "des échéances tombant")
            + " un autre jour du même mois";
    return "écart : le tableau de la banque n'est pas celui de l'offre";
}

// The lines of one loan of the offer: the bank's against its table.
BankTableVerdict AppendLoanCheck(const LoanOffer& offer, const OfferSchedule& schedule, std::size_t loan,
    std::span<const BankRow> bank, std::string_view decimalSeparator, std::string& text)
{
    const OfferLoanTable table = LoanTableOf(offer, schedule, loan);
    const BankComparison comparison = CompareBankTable(table, bank);
    LabelledLines lines;
    if (offer.loans.size() > 1)
        lines.emplace_back("Prêt comparé", LoanTitle(offer, loan));
    lines.emplace_back("Lignes de la banque", std::to_string(bank.size()));
    lines.emplace_back("Échéances de l'offre", std::to_string(table.rows.size()));
    lines.emplace_back("Lignes qui diffèrent", std::to_string(comparison.differingLines));
    if (comparison.firstDiffering)
        AddFirstDiffering(table, bank, comparison, decimalSeparator, lines);
    if (comparison.missingRows > 0)
        lines.emplace_back("Échéances absentes de la banque",
            std::to_string(comparison.missingRows)
                + ", la première : " + OfferRowName(table.rows[*comparison.firstMissing]));
    lines.emplace_back("Intérêts de la banque", MessageCents(comparison.bankInterest, decimalSeparator));
    lines.emplace_back("Intérêts de l'offre", MessageCents(comparison.offerInterest, decimalSeparator));
    lines.emplace_back("Écart des intérêts",
        SignedCents(comparison.bankInterest - comparison.offerInterest, decimalSeparator));
    if (!comparison.SameAmounts())
        lines.emplace_back("Diagnostic", DiagnosisText(table, bank, comparison, decimalSeparator));
    lines.emplace_back("Verdict", VerdictText(comparison));
    text += AlignedLines(lines);
    return comparison.SameAmounts() ? BankTableVerdict::Same : BankTableVerdict::Differs;
}

// A table of several loans, with the loan of each line: each loan's lines
// against its table, in the order the bank gives them, a blank line between.
BankTableVerdict AppendLoansChecks(const LoanOffer& offer, const OfferSchedule& schedule,
    std::span<const BankRow> bank, std::string_view decimalSeparator, std::string& text)
{
    std::vector<std::int64_t> loans;
    for (const BankRow& row : bank)
        if (std::ranges::find(loans, row.loan.value_or(0)) == loans.end())
            loans.push_back(row.loan.value_or(0));
    BankTableVerdict verdict = BankTableVerdict::Same;
    for (const std::int64_t loan : loans) {
        std::vector<BankRow> rows;
        std::ranges::copy_if(
            bank, std::back_inserter(rows), [&](const BankRow& r) { return r.loan.value_or(0) == loan; });
        if (loan != loans.front())
            text += '\n';
        if (loan < 1 || loan > static_cast<std::int64_t>(offer.loans.size())) {
            text += "Prêt " + std::to_string(loan) + " : " + LinesOf(rows.size(), bank.size())
                + " de la banque, d'un prêt que l'offre n'a pas\n";
            verdict = BankTableVerdict::Differs;
            continue;
        }
        if (AppendLoanCheck(offer, schedule, static_cast<std::size_t>(loan - 1), rows, decimalSeparator, text)
            != BankTableVerdict::Same)
            verdict = BankTableVerdict::Differs;
    }
    return verdict;
}

} // namespace

BankTableVerdict AppendBankTableCheck(const LoanOffer& offer, const OfferSchedule& schedule,
    std::span<const BankRow> bank, std::string_view tableName, std::string_view decimalSeparator,
    std::string& text)
{
    text += "Tableau de la banque (" + Quoted(tableName) + ")\n";
    if (std::ranges::any_of(bank, [](const BankRow& row) { return row.loan.has_value(); }))
        return AppendLoansChecks(offer, schedule, bank, decimalSeparator, text);
    const std::optional<std::size_t> loan = BankTableLoan(offer, schedule, bank);
    if (!loan) {
        text += "L'offre a " + std::to_string(offer.loans.size()) + std::string(noLoanOfTheTable);
        return BankTableVerdict::NotJudged;
    }
    return AppendLoanCheck(offer, schedule, *loan, bank, decimalSeparator, text);
}

CheckVerdict CheckBankTable(const CheckInput& input, std::ostream& out, std::ostream& err)
{
    if (!input.options.bankTable)
        return CheckVerdict::NotJudged;
    const std::string path(*input.options.bankTable);
    const std::string name = "le fichier " + Quoted(path);
    InputFile file = OpenInputFile(path);
    if (!file.buffer) {
        TellInputLost(err, name, file.error);
        return CheckVerdict::Unusable;
    }
    std::istream in(file.buffer.get());
    const BankTableReading reading = ReadBankTable(in, name);
    for (const std::string& note : reading.notes)
        Tell(err, note);
    if (!reading.error.empty()) {
        Tell(err, reading.error);
        return CheckVerdict::Unusable;
    }
    std::string text;
    const BankTableVerdict verdict = AppendBankTableCheck(
        input.offer, input.figures.schedule, reading.rows, path, input.options.decimalSeparator, text);
    out << text;
    switch (verdict) {
    case BankTableVerdict::Same:
        return CheckVerdict::Passes;
    case BankTableVerdict::Differs:
        return CheckVerdict::Fails;
    case BankTableVerdict::NotJudged:
        break;
    }
    return CheckVerdict::NotJudged;
}

} // namespace morvanel
