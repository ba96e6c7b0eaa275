// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/loan_csv.h"

#include <algorithm>

namespace morvanel {

namespace {

constexpr char separator = ';';
constexpr char quote = '"';
constexpr std::array requiredEntries{Entry::Capital, Entry::Payment, Entry::Duration, Entry::Unit};

std::size_t Index(Entry entry)
{
    return static_cast<std::size_t>(entry);
}

} // namespace

bool SplitCsvLine(std::string_view line, std::vector<std::string>& fields)
{
    std::size_t count = 0;
    std::size_t pos = 0;
    for (;;) {
        if (fields.size() == count)
            fields.emplace_back();
        std::string& field = fields[count++];
        field.clear();
        if (pos < line.size() && line[pos] == quote) {
            for (++pos;; ++pos) {
                if (pos == line.size()) {
                    fields.resize(count);
                    return false;
                }
                if (line[pos] == quote && (pos + 1 == line.size() || line[pos + 1] != quote))
                    break;
                if (line[pos] == quote)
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
    return position[Index(Entry::Fees)] || position[Index(Entry::Insurance)];
}

std::variant<LoanColumns, std::string> ReadLoanColumns(const std::vector<std::string>& header)
{
    LoanColumns columns;
    columns.count = header.size();
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string_view name = TrimBlanks(header[i]);
        const auto entry = std::ranges::find(entryNames, name);
        if (entry == entryNames.end())
            return "la colonne « " + header[i]
                + " » de l'en-tête n'est pas reconnue : capital, mensualite, duree, unite, frais ou "
                  "assurance";
        auto& position = columns.position[static_cast<std::size_t>(entry - entryNames.begin())];
        if (position)
            return "la colonne " + std::string(name) + " apparaît deux fois dans l'en-tête";
        position = i;
    }
    for (const Entry entry : requiredEntries) {
        if (!columns.position[Index(entry)])
            return "l'en-tête n'a pas de colonne " + std::string(entryNames[Index(entry)])
                + " : il lui faut capital;mensualite;duree;unite";
    }
    return columns;
}

LoanEntries EntriesOf(const LoanColumns& columns, const std::vector<std::string>& fields)
{
    const auto field
        = [&](Entry entry) -> std::string_view { return fields[*columns.position[Index(entry)]]; };
    const auto optionalField = [&](Entry entry) -> std::optional<std::string_view> {
        const auto& position = columns.position[Index(entry)];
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
