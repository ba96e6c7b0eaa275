// SPDX-License-Identifier: GPL-3.0-or-later
// The CSV of French spreadsheets, which the command line reads and writes: its
// separator, quote and decimal comma, and a row written field by field.
#pragma once

#include "calc/number_writing.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace morvanel {

inline constexpr char csvSeparator = ';';
inline constexpr char csvQuote = '"';
inline constexpr std::string_view csvDecimal = ",";

// A CSV row under construction: fields with the separator between them.
class CsvFields {
public:
    CsvFields() = default;
    // A row written at the end of text, which holds what comes before it.
    explicit CsvFields(std::string text) : row(std::move(text)) { }

    void Add(std::string_view field)
    {
        Separate();
        row.append(field);
    }
    void AddShortest(double value)
    {
        Separate();
        AppendShortest(row, value, csvDecimal);
    }
    void AddFixed(double value, int decimals)
    {
        Separate();
        AppendFixed(row, value, decimals, csvDecimal);
    }
    void AddCents(std::int64_t cents)
    {
        Separate();
        AppendCents(row, cents, csvDecimal);
    }
    // A text as it stands, in quotes when it holds a separator or a quote.
    void AddText(std::string_view text)
    {
        Separate();
        if (text.find_first_of(specials) == std::string_view::npos) {
            row.append(text);
            return;
        }
        row += csvQuote;
        for (const char c : text) {
            if (c == csvQuote)
                row += csvQuote;
            row += c;
        }
        row += csvQuote;
    }
    // A field that the caller writes at the end of the row returned.
    std::string& NextField()
    {
        Separate();
        return row;
    }
    void AddEmpty(std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            Separate();
    }
    std::string Text() && { return std::move(row); }

private:
    void Separate()
    {
        if (count++ > 0)
            row += csvSeparator;
    }
    static constexpr char specials[] = {csvSeparator, csvQuote, '\0'};
    std::string row;
    std::size_t count = 0;
};

} // namespace morvanel
