// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans in, the CSV of their figures out.
#include "cli/batch.h"

#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/ordered_pipeline.h"
#include "cli/report_writer.h"
#include "cli/windows_1252.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view unclosedQuote = "un guillemet n'est pas fermé";

// The lines of the input in UTF-8: from the first line that is not, the file
// is read as Windows-1252, and the reader says so once.
class LineReader {
public:
    LineReader(std::istream& in, const BatchOptions& options) : in(in), options(options) { }

    // The next line; note tells, at the line that is not UTF-8, how the file is read.
    bool Next(std::string& line, std::string& note)
    {
        if (!ReadLine(line))
            return false;
        ++count;
        if (!windows1252 && !IsUtf8(line)) {
            windows1252 = true;
            note = options.inputName + " n'est pas en UTF-8 : lu en Windows-1252";
        }
        if (windows1252)
            line = Windows1252ToUtf8(line);
        return true;
    }

    long Count() const { return count; }

private:
    // A line ended by LF, CR LF or CR alone, as files from every system end them.
    bool ReadLine(std::string& line)
    {
        line.clear();
        try {
            return ReadUntilLineEnd(line);
        } catch (...) {
            // As the stream's own reading would: a buffer that throws has failed.
            in.setstate(std::ios::badbit);
            return false;
        }
    }

    bool ReadUntilLineEnd(std::string& line)
    {
        std::streambuf& buffer = *in.rdbuf();
        for (auto c = buffer.sbumpc();; c = buffer.sbumpc()) {
            if (c == traits::eof()) {
                in.setstate(std::ios::eofbit);
                return !line.empty();
            }
            if (c == '\n')
                return true;
            if (c == '\r') {
                if (buffer.sgetc() == '\n')
                    buffer.sbumpc();
                return true;
            }
            line += traits::to_char_type(c);
        }
    }

    using traits = std::char_traits<char>;
    std::istream& in;
    const BatchOptions& options;
    bool windows1252 = false;
    long count = 0; // lines read
};

// What every line of a file has in common.
struct FileShape {
    char separator;
    LoanColumns columns;
    CsvColumns csv;
    bool window;
};

// What one line of loans comes to: its row, and the reasons or notes that go
// with it on the standard error.
struct LineOutcome {
    std::string row;
    std::vector<std::string> messages;
    bool computed = true; // a line without a loan counts as computed
    bool blank = false;   // the line holds no loan
};

// The row's first fields: those of the file's own columns, as they were.
CsvFields RowStart(const FileShape& shape, const std::vector<std::string>& fields)
{
    CsvFields row;
    for (const std::size_t column : shape.columns.others)
        row.AddText(column < fields.size() ? fields[column] : std::string());
    return row;
}

LineOutcome Failed(CsvFields row, const FileShape& shape, std::string message)
{
    row.AddEmpty(CsvColumnCount(shape.csv));
    return {std::move(row).Text(), {std::move(message)}, false};
}

LineOutcome ComputeLine(const FileShape& shape, std::string_view line, std::vector<std::string>& fields)
{
    const bool split = SplitCsvLine(line, fields, shape.separator);
    CsvFields row = RowStart(shape, fields);
    if (!split)
        return Failed(std::move(row), shape, std::string(unclosedQuote));
    if (IsBlankLine(fields)) {
        row.AddEmpty(CsvColumnCount(shape.csv));
        return {std::move(row).Text(), {}, true, true};
    }
    if (fields.size() != shape.columns.count)
        return Failed(std::move(row), shape,
            std::to_string(fields.size()) + " champs au lieu de " + std::to_string(shape.columns.count));
    const auto read = ReadLoan(EntriesOf(shape.columns, fields));
    if (const auto* error = std::get_if<EntryError>(&read))
        return Failed(std::move(row), shape, EntryErrorText(*error, EntrySource::Column));
    const Loan& loan = std::get<Loan>(read);
    LineOutcome outcome{{}, loan.notes};
    const auto question = QuestionOf(loan, {}, EntrySource::Column);
    if (const auto* message = std::get_if<std::string>(&question)) {
        AddCsvRow(row, loan, nullptr, Unknown::Rate, shape.csv);
        outcome.messages.push_back(*message);
        outcome.computed = false;
    } else {
        const LoanQuestion& asked = std::get<LoanQuestion>(question);
        const LoanReport report = ReportLoan(asked, shape.csv.costs, shape.window, csvDecimal);
        AddCsvRow(row, loan, &report, asked.unknown, shape.csv);
        if (!report.failure.empty())
            outcome.messages.push_back(MessageOnOneLine(report.failure));
        if (!report.windowNote.empty())
            outcome.messages.push_back("calcul de la fenêtre : " + MessageOnOneLine(report.windowNote));
        outcome.computed = report.failure.empty();
    }
    outcome.row = std::move(row).Text();
    return outcome;
}

// The row goes out before its message, so that both stay in order on a terminal.
void TellLines(std::ostream& out, std::ostream& err, long first, long last, std::string_view message)
{
    out.flush();
    const std::string where = first == last
        ? "ligne " + std::to_string(first)
        : "lignes " + std::to_string(first) + " à " + std::to_string(last);
    Tell(err, where + " : " + std::string(message));
}

// Lines without a loan, noted once for each run of them.
class BlankRun {
public:
    void Add(long number, std::ostream& out, std::ostream& err)
    {
        if (first != 0 && number != last + 1)
            Tell(out, err);
        first = first == 0 ? number : first;
        last = number;
    }
    void Tell(std::ostream& out, std::ostream& err)
    {
        if (first == 0)
            return;
        TellLines(out, err, first, last,
            first == last ? "ligne sans emprunt, recopiée vide" : "lignes sans emprunt, recopiées vides");
        first = 0;
    }

private:
    long first = 0;
    long last = 0;
};

int TellReadFailed(const std::istream& in, std::ostream& err, const BatchOptions& options, long lines)
{
    const std::string after = lines > 0 ? " après " + std::to_string(lines) + " lignes" : "";
    Tell(err, "impossible de lire " + options.inputName + after + " : " + FailureReason(StreamError(in)));
    return exitUnusable;
}

// The header's fields, or the reason why the first line is none.
std::variant<FileShape, std::string> ReadHeader(
    std::string& line, std::vector<std::string>& fields, bool window)
{
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    const char separator = SeparatorOf(line);
    if (!SplitCsvLine(line, fields, separator))
        return std::string(unclosedQuote);
    auto columns = ReadLoanColumns(fields);
    if (const auto* message = std::get_if<std::string>(&columns))
        return *message;
    FileShape shape{separator, std::get<LoanColumns>(std::move(columns)), {}, window};
    shape.csv = {shape.columns.Has(Entry::Rate), shape.columns.WithCosts(), window};
    return shape;
}

// The lines of a file, a few hundred at a time, so that the threads share out
// the work and the queues between them stay short.
constexpr std::size_t chunkLines = 256;

struct Chunk {
    long first; // the number of its first line
    std::vector<std::string> lines;
    std::vector<std::string> note; // by line: how the file is read from it on, if it says
};

// What the writer does at a line beside writing its row: a note before it,
// messages after it, or a line without a loan.
struct LineEvent {
    long number;
    std::size_t start; // where the line's row begins in the chunk's rows
    std::size_t end;   // and ends
    std::string noteBefore;
    std::vector<std::string> messages;
    bool blank;
};

struct ChunkOutcome {
    std::string rows; // each ended by a line break
    std::vector<LineEvent> events;
    bool computed = true;
};

// The rows of a chunk's lines and their events: every line with a note, a
// message or no loan, and every line after one without a loan or first in its
// chunk, which may end a run of such lines.
ChunkOutcome ComputeChunk(const FileShape& shape, Chunk& chunk)
{
    ChunkOutcome outcome;
    std::vector<std::string> fields;
    bool afterBlank = true;
    for (std::size_t i = 0; i < chunk.lines.size(); ++i) {
        LineOutcome line = ComputeLine(shape, chunk.lines[i], fields);
        const std::size_t start = outcome.rows.size();
        outcome.rows.append(line.row).append("\n");
        if (line.blank || afterBlank || !line.messages.empty() || !chunk.note[i].empty())
            outcome.events.push_back({chunk.first + static_cast<long>(i), start, outcome.rows.size(),
                std::move(chunk.note[i]), std::move(line.messages), line.blank});
        afterBlank = line.blank;
        outcome.computed = outcome.computed && line.computed;
    }
    return outcome;
}

// Writes the chunks' rows and events in order, as one line after another would.
class ChunkWriter {
public:
    ChunkWriter(std::ostream& out, std::ostream& err) : out(out), err(err) { }

    // False once the output fails: the rest is no use.
    bool Write(ChunkOutcome& outcome)
    {
        const std::string_view rows = outcome.rows;
        std::size_t written = 0;
        for (const LineEvent& event : outcome.events) {
            out << rows.substr(written, event.start - written);
            if (!event.noteBefore.empty()) {
                out.flush();
                Tell(err, event.noteBefore);
            }
            out << rows.substr(event.start, event.end - event.start);
            written = event.end;
            if (event.blank) {
                blanks.Add(event.number, out, err);
                continue;
            }
            blanks.Tell(out, err);
            for (const std::string& message : event.messages)
                TellLines(out, err, event.number, event.number, message);
        }
        out << rows.substr(written);
        allComputed = allComputed && outcome.computed;
        return static_cast<bool>(out);
    }

    int Finish(const std::istream& in, const BatchOptions& options, long lines)
    {
        blanks.Tell(out, err);
        if (!out)
            return TellOutputLost(out, err);
        if (ReadFailed(in))
            return TellReadFailed(in, err, options, lines);
        return allComputed ? exitComputed : exitNoFigures;
    }

private:
    std::ostream& out;
    std::ostream& err;
    BlankRun blanks;
    bool allComputed = true;
};

} // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const BatchOptions& options)
{
    LineReader reader(in, options);
    std::string line;
    std::string note;
    std::vector<std::string> fields;
    const bool read = reader.Next(line, note);
    if (!note.empty())
        Tell(err, note);
    if (!read) {
        if (ReadFailed(in))
            return TellReadFailed(in, err, options, 0);
        Tell(err, options.inputName + " est vide : il lui faut l'en-tête " + HeaderText(requiredColumns));
        return exitUnusable;
    }
    const auto header = ReadHeader(line, fields, options.window);
    if (const auto* message = std::get_if<std::string>(&header)) {
        TellLines(out, err, 1, 1, *message);
        return exitUnusable;
    }
    const FileShape& shape = std::get<FileShape>(header);
    CsvFields names = RowStart(shape, fields);
    AddCsvHeader(names, shape.csv);
    out << std::move(names).Text() << '\n';

    ChunkWriter writer(out, err);
    const std::function<std::optional<Chunk>()> produce = [&]() -> std::optional<Chunk> {
        Chunk chunk{reader.Count() + 1, {}, {}};
        std::string line;
        while (chunk.lines.size() < chunkLines && reader.Next(line, chunk.note.emplace_back()))
            chunk.lines.push_back(std::move(line));
        chunk.note.resize(chunk.lines.size());
        if (chunk.lines.empty())
            return {};
        return chunk;
    };
    const std::function<ChunkOutcome(Chunk&)> transform
        = [&](Chunk& chunk) { return ComputeChunk(shape, chunk); };
    const std::function<bool(ChunkOutcome&)> consume
        = [&](ChunkOutcome& outcome) { return writer.Write(outcome); };
    RunOrderedPipeline(options.threads, 4 * options.threads, produce, transform, consume);
    return writer.Finish(in, options, reader.Count());
}

} // namespace morvanel
