// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's messages on any input: an input quoted on its own, as the
// arguments of the command line (split at NUL bytes), as the value of each
// entry and as the names of a file's header. Every message is safe for a
// terminal (valid UTF-8, none of the controls, invisible or direction marks
// that the quotes escape) and short,
// whatever the input, and a quote shows at most quotedLength characters.

#include "cli/command_line.h"
#include "cli/loan_csv.h"
#include "cli/loan_entries.h"
#include "cli/quoted_text.h"
#include "fuzz/text_checks.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel::fuzz {
namespace {

// The longest message: the program's own words around one quoted input, whose
// characters take at most 7 bytes each (an escape such as \ue0020).
constexpr std::size_t longestEscape = 7;
constexpr std::size_t longestMessage = 200 + longestEscape * quotedLength;

std::vector<std::string_view> Split(std::string_view text, char separator)
{
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

void CheckQuote(std::string_view text)
{
    const std::string quoted = Quoted(text);
    RequireTerminalSafe(quoted, 12 + longestEscape * quotedLength);
    Require(quoted.starts_with("« ") && quoted.ends_with(" »"));
}

void CheckCommandLine(std::string_view text)
{
    const auto parsed = ParseCommandLine(Split(text, '\0'));
    if (const auto* message = std::get_if<std::string>(&parsed))
        RequireTerminalSafe(*message, longestMessage);
}

void CheckEntries(std::string_view text)
{
    for (std::size_t entry = 0; entry < entryNames.size(); ++entry) {
        LoanEntries entries;
        entries[EntryIndex(Entry::Capital)] = "50000";
        entries[EntryIndex(Entry::Payment)] = "480";
        entries[EntryIndex(Entry::Duration)] = "120";
        entries[entry] = text;
        const auto read = ReadLoan(entries);
        if (const auto* error = std::get_if<EntryError>(&read)) {
            RequireTerminalSafe(EntryErrorText(*error, EntrySource::Option), longestMessage);
            RequireTerminalSafe(EntryErrorText(*error, EntrySource::Column), longestMessage);
            continue;
        }
        for (const std::string& note : std::get<Loan>(read).notes)
            RequireTerminalSafe(note, longestMessage);
    }
}

void CheckHeader(std::string_view text)
{
    std::vector<std::string> names;
    for (const std::string_view name : Split(text, ';'))
        names.emplace_back(name);
    const auto columns = ReadLoanColumns(names);
    if (const auto* message = std::get_if<std::string>(&columns))
        RequireTerminalSafe(*message, longestMessage);
}

} // namespace
} // namespace morvanel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    morvanel::fuzz::CheckQuote(text);
    morvanel::fuzz::CheckCommandLine(text);
    morvanel::fuzz::CheckEntries(text);
    morvanel::fuzz::CheckHeader(text);
    return 0;
}
