// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a bank's table: its header by the names exports give its columns,
// its lines by lot's readers (cli/line_blocks, cli/loan_csv).
#include "cli/bank_table_file.h"

#include "calc/amortisation.h"
#include "calc/number_reading.h"
#include "calc/number_writing.h"
#include "cli/column_names.h"
#include "cli/file_streams.h"
#include "cli/line_blocks.h"
#include "cli/loan_csv.h"
#include "cli/offer_terms.h"
#include "cli/quoted_text.h"
#include "cli/word_key.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace morvanel {

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

// Each column's name in messages, and in the header a message suggests.
struct ColumnWords {
    BankColumn column;
    std::string_view said;   // « la colonne des intérêts »
    std::string_view header; // interets
    bool required;
};
constexpr std::array<ColumnWords, 8> columnWords{{
    {BankColumn::Number, "du numéro d'échéance", "numero", false},
    {BankColumn::Date, "de la date", "date", false},
    {BankColumn::Payment, "de l'échéance", "echeance", true},
    {BankColumn::Interest, "des intérêts", "interets", true},
    {BankColumn::CapitalRepaid, "du capital remboursé", "capital_rembourse", true},
    {BankColumn::CapitalOwed, "du capital restant dû", "capital_restant", true},
    {BankColumn::Insurance, "de l'assurance", "assurance", false},
    {BankColumn::Loan, "du prêt", "pret", false},
}};

const ColumnWords& WordsOf(BankColumn column)
{
    return columnWords[static_cast<std::size_t>(column)];
}

// The names that banks' exports give the columns, as cli/column_names'
// NameKey folds them; the instalment and the insurance are also named as lot
// names them.
struct BankName {
    std::string_view key;
    BankColumn column;
};
constexpr std::array<BankName, 66> bankNames{{
    {"n°", BankColumn::Number},
    {"no", BankColumn::Number},
    {"n", BankColumn::Number},
    {"num", BankColumn::Number},
    {"numero", BankColumn::Number},
    {"n°_echeance", BankColumn::Number},
    {"no_echeance", BankColumn::Number},
    {"numero_echeance", BankColumn::Number},
    {"echeance_n°", BankColumn::Number},
    {"echeance_no", BankColumn::Number},
    {"rang", BankColumn::Number},
    {"rang_echeance", BankColumn::Number},
    {"mois", BankColumn::Number},
    {"periode", BankColumn::Number},
    {"terme", BankColumn::Number},
    {"date", BankColumn::Date},
    {"date_echeance", BankColumn::Date},
    {"date_prelevement", BankColumn::Date},
    {"date_remboursement", BankColumn::Date},
    {"date_valeur", BankColumn::Date},
    {"montant", BankColumn::Payment},
    {"total_echeance", BankColumn::Payment},
    {"echeance_totale", BankColumn::Payment},
    {"montant_total", BankColumn::Payment},
    {"remboursement", BankColumn::Payment},
    {"echeance_assurance_comprise", BankColumn::Payment},
    {"echeance_avec_assurance", BankColumn::Payment},
    {"mensualite_assurance_comprise", BankColumn::Payment},
    {"mensualite_avec_assurance", BankColumn::Payment},
    {"interets", BankColumn::Interest},
    {"interet", BankColumn::Interest},
    {"part_interets", BankColumn::Interest},
    {"montant_interets", BankColumn::Interest},
    {"dont_interets", BankColumn::Interest},
    {"interets_payes", BankColumn::Interest},
    {"capital", BankColumn::CapitalRepaid},
    {"capital_rembourse", BankColumn::CapitalRepaid},
    {"capital_amorti", BankColumn::CapitalRepaid},
    {"amortissement", BankColumn::CapitalRepaid},
    {"amortissement_capital", BankColumn::CapitalRepaid},
    {"part_capital", BankColumn::CapitalRepaid},
    {"dont_capital", BankColumn::CapitalRepaid},
    {"remboursement_capital", BankColumn::CapitalRepaid},
    {"principal", BankColumn::CapitalRepaid},
    {"capital_restant", BankColumn::CapitalOwed},
    {"capital_restant_du", BankColumn::CapitalOwed},
    {"capital_restant_rembourser", BankColumn::CapitalOwed},
    {"capital_du", BankColumn::CapitalOwed},
    {"crd", BankColumn::CapitalOwed},
    {"restant_du", BankColumn::CapitalOwed},
    {"reste_du", BankColumn::CapitalOwed},
    {"solde", BankColumn::CapitalOwed},
    {"encours", BankColumn::CapitalOwed},
    {"capital_restant_du_apres_echeance", BankColumn::CapitalOwed},
    {"capital_restant_apres_echeance", BankColumn::CapitalOwed},
    {"crd_apres_echeance", BankColumn::CapitalOwed},
    {"solde_restant_du", BankColumn::CapitalOwed},
    {"assurances", BankColumn::Insurance},
    {"cotisation", BankColumn::Insurance},
    {"prime", BankColumn::Insurance},
    {"pret", BankColumn::Loan},
    {"n°_pret", BankColumn::Loan},
    {"no_pret", BankColumn::Loan},
    {"numero_pret", BankColumn::Loan},
    {"ligne_pret", BankColumn::Loan},
}};

std::optional<BankColumn> ColumnOf(std::string_view header)
{
    const auto found = std::ranges::find(bankNames, NameKey(header), &BankName::key);
    if (found != bankNames.end())
        return found->column;
    const HeaderName name = ReadHeaderName(header);
    if (name.entry == Entry::Payment)
        return BankColumn::Payment;
    if (name.entry == Entry::Insurance)
        return BankColumn::Insurance;
    return {};
}

std::string ExpectedHeader()
{
    std::string header;
    for (const ColumnWords& words : columnWords)
        header.append(header.empty() ? "" : ";").append(words.header);
    return header;
}

// Where each column is in a line.
struct BankColumns {
    std::array<std::optional<std::size_t>, columnWords.size()> position;
    const std::optional<std::size_t>& operator[](BankColumn column) const
    {
        return position[static_cast<std::size_t>(column)];
    }
};

// The columns of the header, or why they cannot be read; note says which
// column was read as what.
std::variant<BankColumns, std::string> ReadColumns(const LineFields& header, std::string& note)
{
    BankColumns columns;
    std::string others;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::optional<BankColumn> column = ColumnOf(header[i]);
        if (!column) {
            if (!TrimBlanks(header[i]).empty())
                others.append(others.empty() ? "" : ", ").append(Quoted(TrimBlanks(header[i])));
            continue;
        }
        auto& position = columns.position[static_cast<std::size_t>(*column)];
        if (position)
            return "deux colonnes " + std::string(WordsOf(*column).said) + " : "
                + Quoted(TrimBlanks(header[*position])) + " et " + Quoted(TrimBlanks(header[i]));
        position = i;
        note.append(note.empty() ? "colonnes lues : " : ", ")
            .append(Quoted(TrimBlanks(header[i])) + " comme " + std::string(WordsOf(*column).header));
    }
    for (const ColumnWords& words : columnWords)
        if (words.required && !columns[words.column])
            return "il manque la colonne " + std::string(words.said)
                + " ; un en-tête reconnu : " + ExpectedHeader();
    if (!columns[BankColumn::Number] && !columns[BankColumn::Date])
        return "il manque la colonne du numéro d'échéance ou de la date ; un en-tête reconnu : "
            + ExpectedHeader();
    if (!others.empty())
        note += " ; laissées de côté : " + others;
    return columns;
}

std::string_view FieldOf(const LineFields& fields, const std::optional<std::size_t>& position)
{
    if (!position || *position >= fields.size())
        return {};
    return TrimBlanks(fields[*position]);
}

// The largest amount of a line, either way: the sums of a table of the
// longest loan's lines, and their differences, stay within maxCents.
constexpr std::int64_t largestAmountCents = maxCents / (4 * maxLoanMonths);

// An amount as lot reads it, a currency sign after it allowed, in cents.
std::optional<std::int64_t> ReadAmount(std::string_view text)
{
    const LeadingNumber number = ReadLeadingNumber(text);
    const std::string_view rest = TrimBlanks(text.substr(number.length));
    if (number.length == 0 || !(rest.empty() || rest == "€" || rest == "EUR"))
        return {};
    return ToCents(number.value);
}

std::optional<std::int64_t> InstalmentNumber(std::string_view text)
{
    const LeadingNumber number = ReadLeadingNumber(text);
    if (number.length != text.size() || !(number.value >= 0 && number.value <= 1e9)
        || number.value != std::floor(number.value))
        return {};
    return static_cast<std::int64_t>(number.value);
}

// The words a line of totals begins with: the whole table's, or a year's,
// as banks print a subtotal after each year's lines.
constexpr std::array<std::string_view, 4> totalWords{"total", "sous_total", "cumul", "annee"};

// A field that begins with one of them, whatever its case and accents;
// folded only when it may, as folding every amount would take most of the
// reading.
bool IsTotalField(std::string_view field)
{
    field = TrimBlanks(field);
    if (field.empty() || std::string_view("tTsScCaA").find(field[0]) == std::string_view::npos)
        return false;
    const std::string key = WordKey(field);
    return std::ranges::any_of(totalWords, [&](std::string_view word) { return key.starts_with(word); });
}

// Reads the lines of a table into reading.
class LineReader {
public:
    LineReader(
        const BankColumns& columns, char separator, const std::string& inputName, BankTableReading& reading)
        : columns(columns), separator(separator), inputName(inputName), reading(reading)
    {
    }

    // False, with the reading's error, when the line cannot be read.
    bool Read(std::string_view line, long number)
    {
        if (!SplitCsvLine(line, fields, unquoted, separator))
            return Fail(number, "un guillemet n'est pas fermé");
        if (IsBlankLine(fields))
            return true;
        if (std::ranges::any_of(fields, IsTotalField))
            return Pass();
        BankRow row;
        row.line = number;
        if (const std::string_view text = FieldOf(fields, columns[BankColumn::Number]); !text.empty()) {
            if (!(row.number = InstalmentNumber(text)))
                return Fail(number, BankColumn::Number, Quoted(text) + " n'est pas un numéro d'échéance");
            if (*row.number == 0)
                return Pass();
        }
        if (const std::string_view text = FieldOf(fields, columns[BankColumn::Loan]); !text.empty())
            if (!(row.loan = InstalmentNumber(text)))
                return Fail(number, BankColumn::Loan, Quoted(text) + " n'est pas un numéro de prêt");
        if (const std::string_view text = FieldOf(fields, columns[BankColumn::Date]); !text.empty())
            if (!(row.date = ReadDateText(text)))
                return Fail(number, BankColumn::Date,
                    Quoted(text) + " n'est pas une date (2025-03-10 ou 10/03/2025)");
        std::array<std::optional<std::int64_t>, columnWords.size()> amounts;
        for (const BankColumn column : {BankColumn::Payment, BankColumn::Interest, BankColumn::CapitalRepaid,
                 BankColumn::CapitalOwed, BankColumn::Insurance}) {
            const std::string_view text = FieldOf(fields, columns[column]);
            auto& amount = amounts[static_cast<std::size_t>(column)];
            if (!text.empty() && !(amount = ReadAmount(text)))
                return Fail(number, column, Quoted(text) + " n'est pas un montant");
            if (amount && (*amount > largestAmountCents || *amount < -largestAmountCents))
                return Fail(number, column,
                    Quoted(text) + " dépasse le plus grand montant d'un tableau, "
                        + GroupedThousands(CentsText(largestAmountCents, ","), " "));
        }
        const auto amount = [&](BankColumn column) { return amounts[static_cast<std::size_t>(column)]; };
        // The funds' release, or a line of fees: nothing of an instalment, and
        // no number (a deferred period at 0 % has one).
        if (!row.number && amount(BankColumn::Payment).value_or(0) == 0
            && amount(BankColumn::Interest).value_or(0) == 0
            && amount(BankColumn::CapitalRepaid).value_or(0) == 0)
            return Pass();
        for (const BankColumn column :
            {BankColumn::Payment, BankColumn::Interest, BankColumn::CapitalRepaid, BankColumn::CapitalOwed})
            if (!amount(column))
                return Fail(number, column, "le champ est vide");
        if (!row.number && !row.date)
            return Fail(number, "la ligne n'a ni numéro d'échéance ni date");
        row.payment = *amount(BankColumn::Payment);
        row.interest = *amount(BankColumn::Interest);
        row.capitalRepaid = *amount(BankColumn::CapitalRepaid);
        row.capitalOwed = *amount(BankColumn::CapitalOwed);
        row.insurance = amount(BankColumn::Insurance);
        if (reading.rows.size() == maxLoanMonths)
            return Fail(number,
                "plus de " + GroupedThousands(std::to_string(maxLoanMonths), " ")
                    + " échéances : ce n'est pas le tableau d'un prêt");
        reading.rows.push_back(row);
        return true;
    }

    long Passed() const { return passed; }

private:
    bool Pass()
    {
        ++passed;
        return true;
    }

    bool Fail(long number, std::string_view reason)
    {
        reading.error = inputName + ", ligne " + std::to_string(number) + " : " + std::string(reason);
        return false;
    }

    bool Fail(long number, BankColumn column, std::string_view reason)
    {
        return Fail(number, "colonne " + std::string(WordsOf(column).said) + " : " + std::string(reason));
    }

    const BankColumns& columns;
    char separator;
    const std::string& inputName;
    BankTableReading& reading;
    LineFields fields;
    std::string unquoted;
    long passed = 0;
};

} // namespace

BankTableReading ReadBankTable(std::istream& in, const std::string& inputName)
{
    BankTableReading reading;
    LineBlocks reader(in, inputName);
    std::string line;
    std::string note;
    const auto header = [&] {
        const LineBlocks::Header read = reader.NextLine(line, note);
        if (!note.empty())
            reading.notes.push_back(std::exchange(note, {}));
        return read == LineBlocks::Header::Read;
    };
    if (!header()) {
        reading.error = ReadFailed(in)
            ? "impossible de lire " + inputName + " : " + FailureReason(StreamError(in))
            : inputName + " n'a pas d'en-tête : il lui faut " + ExpectedHeader();
        return reading;
    }
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    std::optional<char> separator = SeparatorLine(line);
    if (separator && !header()) {
        reading.error = inputName + " n'a pas d'en-tête après « sep= »";
        return reading;
    }
    if (!separator)
        separator = SeparatorOf(line);
    LineFields fields;
    std::string unquoted;
    if (!SplitCsvLine(line, fields, unquoted, *separator)) {
        reading.error
            = inputName + ", ligne " + std::to_string(reader.Count()) + " : un guillemet n'est pas fermé";
        return reading;
    }
    std::string columnsNote;
    const auto columns = ReadColumns(fields, columnsNote);
    if (const auto* message = std::get_if<std::string>(&columns)) {
        reading.error = inputName + ", ligne " + std::to_string(reader.Count()) + " : " + *message;
        return reading;
    }
    reading.notes.push_back(columnsNote);
    LineReader lines(std::get<BankColumns>(columns), *separator, inputName, reading);
    std::string converted;
    while (const std::optional<LineBlock> block = reader.NextBlock()) {
        if (block->longLine > 0) {
            reading.error = inputName + ", ligne " + std::to_string(block->first) + " : "
                + LongLineText(block->longLine);
            return reading;
        }
        if (!block->note.empty())
            reading.notes.push_back(block->note);
        const std::vector<std::string_view> texts = BlockLines(*block, converted);
        for (std::size_t i = 0; i < texts.size(); ++i)
            if (!lines.Read(texts[i], block->first + static_cast<long>(i)))
                return reading;
    }
    if (ReadFailed(in)) {
        reading.error = "impossible de lire " + inputName + " : " + FailureReason(StreamError(in));
        return reading;
    }
    if (lines.Passed() > 0)
        reading.notes.push_back(std::to_string(lines.Passed())
            + (lines.Passed() == 1 ? " ligne sans échéance (déblocage, total) laissée de côté"
                                   : " lignes sans échéance (déblocage, total) laissées de côté"));
    if (reading.rows.empty())
        reading.error = inputName + " n'a aucune ligne d'échéance";
    return reading;
}

} // namespace morvanel
