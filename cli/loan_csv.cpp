// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files of loans: the separator, the fields of a line and the columns
// of the header.
#include "cli/loan_csv.h"

#include "calc/number_reading.h"
#include "cli/csv_fields.h"
#include "cli/word_key.h"

#include <algorithm>

namespace morvanel {

namespace {

// The separators that a file may have, in the order they are looked for.
constexpr std::array<char, 3> separators{';', '\t', ','};

// Whether the columns name enough of the loan's terms: all three, or two
// with the contract rate.
std::optional<Entry> MissingColumn(const LoanColumns& columns)
{
    const auto missing = std::ranges::count_if(requiredColumns, [&](Entry e) { return !columns.Has(e); });
    if (missing == 0 || (missing == 1 && columns.Has(Entry::Rate)))
        return {};
    return *std::ranges::find_if(requiredColumns, [&](Entry e) { return !columns.Has(e); });
}

} // namespace

std::string HeaderText(std::span<const Entry> columns)
{
    std::string header;
    for (const Entry entry : columns) {
        if (!header.empty())
            header += csvSeparator;
        header.append(EntryName(entry));
    }
    return header;
}

char SeparatorOf(std::string_view header)
{
    bool quoted = false;
    std::array<bool, separators.size()> found{};
    for (const char c : header) {
        if (c == csvQuote)
            quoted = !quoted;
        else if (!quoted)
            for (std::size_t i = 0; i < separators.size(); ++i)
                found[i] = found[i] || c == separators[i];
    }
    const auto first = std::ranges::find(found, true);
    return first == found.end() ? csvSeparator : separators[static_cast<std::size_t>(first - found.begin())];
}

bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields, char separator)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    for (;;) {
        if (fields.size() == count)
            fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        if (pos < line.size() && line[pos] == csvQuote) {
            for (++pos;; ++pos) {
                if (pos == line.size()) {
                    fields.resize(count);
                    return false;
                }
                if (line[pos] == csvQuote && (pos + 1 == line.size() || line[pos + 1] != csvQuote))
                    break;
                if (line[pos] == csvQuote)
                    ++pos;
                field += line[pos];
            }
            ++pos;
        }
        const std::size_t end = std::min(line.find(separator, pos), line.size());
        field.append(line.substr(pos, end - pos));
        if (end == line.size())
            break;
        pos = end + 1;
    }
    fields.resize(count);
    return true;
}

bool LoanColumns::WithCosts() const
{
    return Has(Entry::Fees) || Has(Entry::Insurance) || Has(Entry::InsuranceRate);
}

std::variant<LoanColumns, std::string> ReadLoanColumns(const std::vector<std::string>& header)
{
    LoanColumns columns;
    columns.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string key = WordKey(header[i]);
        const auto entry = std::ranges::find(entryNames, key);
        if (entry == entryNames.end()) {
            columns.others.push_back(i);
            continue;
        }
        auto& position = columns.position[static_cast<std::size_t>(entry - entryNames.begin())];
        if (position)
            return "la colonne " + key + " apparaît deux fois dans l'en-tête";
        position = i;
    }
    const std::string needed = HeaderText(requiredColumns) + ", ou deux d'entre elles et taux";
    if (columns.others.size() == header.size())
        return "la première ligne n'est pas un en-tête : il lui faut les colonnes " + needed;
    if (const auto missing = MissingColumn(columns))
        return "l'en-tête n'a pas de colonne " + std::string(EntryName(*missing)) + " : il lui faut "
            + needed;
    return columns;
}

LoanEntries EntriesOf(const LoanColumns& columns, const std::vector<std::string>& fields)
{
    LoanEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& position = columns.position[i];
        if (position && !TrimBlanks(fields[*position]).empty())
            entries[i] = fields[*position];
    }
    return entries;
}

bool IsBlankLine(const std::vector<std::string>& fields)
{
    return std::ranges::all_of(fields, [](const std::string& f) { return TrimBlanks(f).empty(); });
}

} // namespace morvanel
