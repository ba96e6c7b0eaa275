// SPDX-License-Identifier: GPL-3.0-or-later
// Reading files of loans: the separator, the fields of a line and the columns
// of the header.
#include "cli/loan_csv.h"

#include "calc/number_reading.h"
#include "cli/column_names.h"
#include "cli/csv_fields.h"
#include "cli/quoted_text.h"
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

constexpr std::string_view separatorLine = "sep=";

// A field that holds a number: the first line is data, not a header.
bool IsNumber(const std::string& field)
{
    const std::string_view text = TrimBlanks(field);
    return !text.empty() && ReadLeadingNumber(text).length == text.size();
}

std::optional<Entry> EntryNamed(std::string_view name)
{
    const auto entry = std::ranges::find(entryNames, WordKey(name));
    if (entry == entryNames.end())
        return {};
    return static_cast<Entry>(entry - entryNames.begin());
}

// What the header names: the entry that --colonnes gives it, else the one
// its words name, unless --colonnes gives that entry another column.
HeaderName NameOf(std::string_view header, const NamedColumns& named, bool& byName)
{
    const std::string key = HeaderKey(header);
    HeaderName name = ReadHeaderName(header);
    const auto given
        = std::ranges::find_if(named, [&](const NamedColumn& n) { return HeaderKey(n.header) == key; });
    byName = given != named.end();
    if (byName && name.entry != given->entry)
        name = {given->entry, {}, false, {}};
    else if (!byName && name.entry
        && std::ranges::find(named, *name.entry, &NamedColumn::entry) != named.end())
        name = {};
    return name;
}

// « « Durée (mois) » comme duree en mois »
std::string ReadAs(std::string_view header, const HeaderName& name)
{
    std::string text = Quoted(TrimBlanks(header)) + " comme " + std::string(EntryName(*name.entry));
    if (name.unitMonths)
        text += " en " + std::string(DurationUnitText(*name.unitMonths));
    return text;
}

// The file's own columns in the note of how a header was read: the first
// few by name, then how many more.
std::string OthersNote(const std::vector<std::string>& header, const std::vector<std::size_t>& others)
{
    constexpr std::size_t named = 5;
    std::string note;
    for (std::size_t i = 0; i < std::min(others.size(), named); ++i)
        note.append(i == 0 ? " ; recopiées telles quelles : " : ", ")
            .append(Quoted(TrimBlanks(header[others[i]])));
    if (others.size() > named)
        note += " et " + std::to_string(others.size() - named) + " autres";
    return note;
}

} // namespace

std::optional<char> SeparatorLine(std::string_view line)
{
    const std::string_view text = line;
    if (text.size() <= separatorLine.size() || WordKey(text.substr(0, separatorLine.size())) != separatorLine)
        return {};
    const char separator = text[separatorLine.size()];
    if (text.find_first_not_of(separator, separatorLine.size()) != std::string_view::npos)
        return {};
    return separator;
}

std::variant<NamedColumns, std::string> ReadNamedColumns(std::string_view text)
{
    NamedColumns named;
    while (!text.empty()) {
        const std::size_t comma = std::min(text.find(','), text.size());
        const std::string_view pair = text.substr(0, comma);
        text.remove_prefix(std::min(comma + 1, text.size()));
        const std::size_t equals = pair.find('=');
        const std::optional<Entry> entry = EntryNamed(pair.substr(0, std::min(equals, pair.size())));
        if (equals == std::string_view::npos || !entry || TrimBlanks(pair.substr(equals + 1)).empty())
            return "--colonnes attend colonne=en-tête, séparés par des virgules (capital=Montant,duree=Nb "
                   "mois) : "
                + Quoted(pair) + " n'en est pas un";
        if (std::ranges::find(named, *entry, &NamedColumn::entry) != named.end())
            return "--colonnes nomme deux fois la colonne " + std::string(EntryName(*entry));
        named.push_back({*entry, std::string(TrimBlanks(pair.substr(equals + 1)))});
    }
    return named;
}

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

bool SplitCsvLine(std::string_view line, LineFields& fields, std::string& unquoted, char separator)
{
    fields.clear();
    unquoted.clear();
    std::size_t pos = 0;
    for (;;) {
        if (pos < line.size() && line[pos] == csvQuote) {
            // Unquoted fields never outgrow their line: once no field views
            // unquoted, room for the line keeps the views that follow valid.
            if (unquoted.empty())
                unquoted.reserve(line.size());
            const std::size_t start = unquoted.size();
            std::size_t close = pos + 1;
            for (;; ++close) {
                if (close == line.size()) {
                    // An open quote: the rest of the line is its field, as carried through.
                    fields.emplace_back(unquoted.data() + start, unquoted.size() - start);
                    return false;
                }
                if (line[close] == csvQuote && (close + 1 == line.size() || line[close + 1] != csvQuote))
                    break;
                if (line[close] == csvQuote)
                    ++close;
                unquoted += line[close];
            }
            const std::size_t end = std::min(line.find(separator, close + 1), line.size());
            if (end == close + 1 && unquoted.size() - start == close - pos - 1) {
                // Nothing was unquoted: the field is a view of the line.
                unquoted.resize(start);
                fields.push_back(line.substr(pos + 1, close - pos - 1));
            } else {
                unquoted.append(line.substr(close + 1, end - close - 1));
                fields.emplace_back(unquoted.data() + start, unquoted.size() - start);
            }
            pos = end;
        } else {
            const std::size_t end = std::min(line.find(separator, pos), line.size());
            fields.push_back(line.substr(pos, end - pos));
            pos = end;
        }
        if (pos == line.size())
            return true;
        ++pos;
    }
}

bool LoanColumns::WithCosts() const
{
    return Has(Entry::Fees) || Has(Entry::Insurance) || Has(Entry::InsuranceRate);
}

std::variant<LoanColumns, std::string> ReadLoanColumns(
    const std::vector<std::string>& header, const NamedColumns& named)
{
    LoanColumns columns;
    columns.count = header.size();
    while (columns.count > 1 && TrimBlanks(header[columns.count - 1]).empty())
        --columns.count;
    std::vector<bool> found(named.size());
    std::string readAs;
    bool allExact = true;
    for (std::size_t i = 0; i < columns.count; ++i) {
        bool byName = false;
        const HeaderName name = NameOf(header[i], named, byName);
        if (!name.entry) {
            columns.others.push_back(i);
            continue;
        }
        if (!name.unfitUnit.empty())
            return "l'unité " + Quoted(name.unfitUnit) + " de la colonne " + Quoted(TrimBlanks(header[i]))
                + " ne convient pas à " + std::string(EntryName(*name.entry));
        auto& position = columns.position[EntryIndex(*name.entry)];
        if (position)
            return "les colonnes " + Quoted(TrimBlanks(header[*position])) + " et "
                + Quoted(TrimBlanks(header[i])) + " sont toutes deux lues comme "
                + std::string(EntryName(*name.entry)) + " : --colonnes " + std::string(EntryName(*name.entry))
                + "=EN-TÊTE nomme celle à lire";
        position = i;
        if (name.unitMonths && *name.entry == Entry::Duration)
            columns.durationUnit = DurationUnitText(*name.unitMonths);
        allExact = allExact && name.exact && !byName;
        readAs.append(readAs.empty() ? "" : ", ").append(ReadAs(header[i], name));
        for (std::size_t n = 0; n < named.size(); ++n)
            found[n] = found[n] || (byName && named[n].entry == *name.entry);
    }
    for (std::size_t n = 0; n < named.size(); ++n) {
        if (!found[n])
            return "l'en-tête n'a pas de colonne " + Quoted(named[n].header) + ", que nomme --colonnes "
                + std::string(EntryName(named[n].entry)) + "=" + named[n].header;
    }
    const std::string needed = HeaderText(requiredColumns) + ", ou deux d'entre elles et taux";
    if (columns.others.size() == columns.count || std::ranges::any_of(header, IsNumber))
        return "la première ligne n'est pas un en-tête : il lui faut les colonnes " + needed
            + " (--colonnes capital=EN-TÊTE,… les nomme)";
    if (const auto missing = MissingColumn(columns))
        return "l'en-tête n'a pas de colonne " + std::string(EntryName(*missing)) + " : il lui faut " + needed
            + " (--colonnes " + std::string(EntryName(*missing)) + "=EN-TÊTE la nomme)";
    if (!allExact)
        columns.note = "colonnes lues : " + readAs + OthersNote(header, columns.others);
    return columns;
}

bool FitColumns(const LoanColumns& columns, LineFields& fields)
{
    while (fields.size() > columns.count && TrimBlanks(fields.back()).empty())
        fields.pop_back();
    return fields.size() == columns.count;
}

LoanEntries EntriesOf(const LoanColumns& columns, const LineFields& fields)
{
    LoanEntries entries;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto& position = columns.position[i];
        if (position && !TrimBlanks(fields[*position]).empty())
            entries[i] = fields[*position];
    }
    auto& unit = entries[EntryIndex(Entry::Unit)];
    if (!unit && columns.durationUnit)
        unit = columns.durationUnit;
    return entries;
}

bool IsTotalLine(const LoanColumns& columns, const LineFields& fields)
{
    return std::ranges::any_of(columns.others, [&](std::size_t column) {
        return column < fields.size() && WordKey(fields[column]).starts_with("total");
    });
}

bool IsBlankLine(const LineFields& fields)
{
    return std::ranges::all_of(fields, [](std::string_view f) { return TrimBlanks(f).empty(); });
}

} // namespace morvanel
