// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files of loans: the fields of a line and the columns of the header.
#include "cli/loan_csv.h"

#include "calc/number_reading.h"
#include "cli/csv_fields.h"
#include "cli/quoted_text.h"

#include <algorithm>

namespace morvanel {

namespace {

// Every column that a file can have: "capital, mensualite, …, frais ou assurance".
std::string KnownColumns()
{
    std::string names;
    for (std::size_t i = 0; i < entryNames.size(); ++i)
        names.append(i == 0 ? "" : i + 1 < entryNames.size() ? ", " : " ou ").append(entryNames[i]);
    return names;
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

bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields)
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
        const std::size_t end = std::min(line.find(csvSeparator, pos), line.size());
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
    return position[EntryIndex(Entry::Fees)] || position[EntryIndex(Entry::Insurance)];
}

std::variant<LoanColumns, std::string> ReadLoanColumns(const std::vector<std::string>& header)
{
    LoanColumns columns;
    columns.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view name = TrimBlanks(header[i]);
        const auto entry = std::ranges::find(entryNames, name);
        if (entry == entryNames.end())
            return "la colonne " + Quoted(header[i]) + " de l'en-tête n'est pas reconnue : " + KnownColumns();
        auto& position = columns.position[static_cast<std::size_t>(entry - entryNames.begin())];
        if (position)
            return "la colonne " + std::string(name) + " apparaît deux fois dans l'en-tête";
        position = i;
    }
    for (const Entry entry : requiredColumns) {
        if (!columns.position[EntryIndex(entry)])
            return "l'en-tête n'a pas de colonne " + std::string(EntryName(entry)) + " : il lui faut "
                + HeaderText(requiredColumns);
    }
    return columns;
}

LoanEntries EntriesOf(const LoanColumns& columns, const std::vector<std::string>& fields)
{
    const auto field
        = [&](Entry entry) -> std::string_view { return fields[*columns.position[EntryIndex(entry)]]; };
    const auto optionalField = [&](Entry entry) -> std::optional<std::string_view> {
        const auto& position = columns.position[EntryIndex(entry)];
        if (!position || TrimBlanks(fields[*position]).empty())
            return {};
        return fields[*position];
    };
    return {field(Entry::Capital), field(Entry::Payment), field(Entry::Duration), optionalField(Entry::Unit),
        optionalField(Entry::Fees), optionalField(Entry::Insurance)};
}

bool IsBlankLine(const std::vector<std::string>& fields)
{
    return std::ranges::all_of(fields, [](const std::string& f) { return TrimBlanks(f).empty(); });
}

} // namespace morvanel
