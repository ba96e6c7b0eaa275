// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans in, the CSV of their figures out.
#include "cli/batch.h"

#include "calc/rate_lanes.h"
#include "calc/rate_outcome.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/line_blocks.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/ordered_pipeline.h"
#include "cli/report_writer.h"

#include <cassert>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view unclosedQuote = "un guillemet n'est pas fermé";
constexpr std::string_view totalLine = "ligne de total, recopiée sans chiffres";

// What every line of a file has in common: its own columns' names are the
// keys of JSON.
struct FileShape {
    char separator;
    LoanColumns columns;
    FigureColumns figures;
    OutputFormat format;
    std::vector<std::string> ownNames;
};

// The JSON names of a line's number and of its file's own columns.
constexpr std::string_view lineKey = "ligne";
constexpr std::string_view ownColumnsKey = "colonnes";

// One line of a chunk, read and answered, until its row is written.
struct LineWork {
    std::vector<std::string> fields;
    std::optional<LoanEntries> written; // its entries, views of fields, when it has the columns' count
    bool blank = false;                 // the line holds no loan
    bool computed = true;               // a line without a loan counts as computed
    std::optional<Loan> loan;           // its texts are views of fields
    std::optional<LoanQuestion> question;
    LoanReport report;
    std::vector<std::string> messages;
    std::string failure; // why it has no figures, for its erreur column

    void Clear()
    {
        written.reset();
        failure.clear();
        blank = false;
        computed = true;
        loan.reset();
        question.reset();
        report = {};
        messages.clear();
    }
};

void Refuse(LineWork& work, std::string message)
{
    work.failure = message;
    work.messages.push_back(std::move(message));
    work.computed = false;
}

// Reads the line and answers its question; the window's figures come later,
// for the whole chunk at once.
void ReadWork(const FileShape& shape, std::string_view line, LineWork& work)
{
    if (!SplitCsvLine(line, work.fields, shape.separator))
        return Refuse(work, std::string(unclosedQuote));
    if (IsBlankLine(work.fields)) {
        work.blank = true;
        return;
    }
    if (IsTotalLine(shape.columns, work.fields)) {
        if (FitColumns(shape.columns, work.fields))
            work.written = EntriesOf(shape.columns, work.fields);
        work.messages.emplace_back(totalLine);
        return;
    }
    if (!FitColumns(shape.columns, work.fields))
        return Refuse(work,
            std::to_string(work.fields.size()) + " champs au lieu de " + std::to_string(shape.columns.count));
    work.written = EntriesOf(shape.columns, work.fields);
    auto read = ReadLoan(*work.written);
    if (const auto* error = std::get_if<EntryError>(&read))
        return Refuse(work, EntryErrorText(*error, EntrySource::Column));
    const Loan& loan = work.loan.emplace(std::move(std::get<Loan>(read)));
    work.messages = loan.notes;
    auto question = QuestionOf(loan, {}, EntrySource::Column);
    if (const auto* message = std::get_if<std::string>(&question))
        return Refuse(work, *message);
    work.question = std::get<LoanQuestion>(question);
    work.report = ReportLoan(*work.question, shape.figures.costs, false, csvDecimal);
    if (!work.report.failure.empty())
        Refuse(work, MessageOnOneLine(work.report.failure));
    else if (!work.report.note.empty())
        work.messages.push_back(work.report.note);
}

// The window's rate search on every line that asks the rate and has it,
// side by side.
void SearchAsTheWindow(std::span<LineWork> works)
{
    std::vector<LineWork*> asked;
    std::vector<LoanFigures> figures;
    for (LineWork& work : works) {
        if (work.question && work.question->unknown == Unknown::Rate && work.report.failure.empty()) {
            asked.push_back(&work);
            figures.push_back(WindowFigures(*work.question));
        }
    }
    std::vector<RateOutcome> outcomes(figures.size());
    CalculateRates(figures, outcomes);
    for (std::size_t i = 0; i < asked.size(); ++i) {
        LoanReport& report = asked[i]->report;
        SetWindowFigures(report, figures[i], outcomes[i]);
        if (!report.windowNote.empty())
            asked[i]->messages.push_back("calcul de la fenêtre : " + MessageOnOneLine(report.windowNote));
    }
}

// What the line's figures are read from: none without a loan, its entries
// alone without an answer.
FigureSource SourceOf(const LineWork& work)
{
    FigureSource source;
    source.loan = work.loan ? &*work.loan : nullptr;
    source.written = work.loan || !work.written ? nullptr : &*work.written;
    if (work.question && work.report.failure.empty()) {
        source.answer = &work.report.answer;
        source.window = work.report.window ? &*work.report.window : nullptr;
        source.unknown = work.question->unknown;
    }
    return source;
}

std::string_view OwnField(const LineWork& work, std::size_t column)
{
    return column < work.fields.size() ? std::string_view(work.fields[column]) : std::string_view();
}

// The line's CSV row at the end of rows: the fields of the file's own columns
// as they were, then the loan's.
void AddCsvRow(const FileShape& shape, const LineWork& work, std::string& rows)
{
    CsvFields row(std::move(rows));
    for (const std::size_t column : shape.columns.others)
        row.AddText(OwnField(work, column));
    CsvFigures figures(row);
    WriteFigures(figures, shape.figures, SourceOf(work));
    row.AddText(work.failure);
    rows = std::move(row).Text();
}

// The line's JSON object at the end of rows: its number, then its reason
// when refused (the last of its messages), or its own columns and its figures
// when it holds a loan.
void AddJsonObject(const FileShape& shape, const LineWork& work, long number, std::string& rows)
{
    JsonObject object(std::move(rows));
    object.AddNumber(lineKey, std::to_string(number));
    if (!work.computed) {
        assert(!work.messages.empty());
        object.AddString(jsonFailureKey, work.failure);
    } else if (!work.blank) {
        JsonObject own;
        for (std::size_t i = 0; i < shape.ownNames.size(); ++i)
            own.AddString(shape.ownNames[i], OwnField(work, shape.columns.others[i]));
        object.AddJson(ownColumnsKey, std::move(own).Text());
        JsonFigures figures(object);
        WriteFigures(figures, shape.figures, SourceOf(work));
    }
    rows = std::move(object).Text();
}

void AddRow(const FileShape& shape, const LineWork& work, long number, std::string& rows)
{
    if (shape.format == OutputFormat::Json)
        AddJsonObject(shape, work, number, rows);
    else
        AddCsvRow(shape, work, rows);
    rows += '\n';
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

// The file's shape from its header line, whose fields are left in fields, or
// the reason why the first line is no header.
std::variant<FileShape, std::string> ReadHeader(std::string& line, std::optional<char> separator,
    std::vector<std::string>& fields, const BatchOptions& options)
{
    if (!separator)
        separator = SeparatorOf(line);
    if (!SplitCsvLine(line, fields, *separator))
        return std::string(unclosedQuote);
    auto columns = ReadLoanColumns(fields, options.named);
    if (const auto* message = std::get_if<std::string>(&columns))
        return *message;
    FileShape shape{*separator, std::get<LoanColumns>(std::move(columns)), {}, options.format, {}};
    const bool insurance = shape.columns.Has(Entry::Insurance) || shape.columns.Has(Entry::InsuranceRate);
    shape.figures = {shape.columns.Has(Entry::Rate), shape.columns.WithCosts(), insurance, options.window};
    for (const std::size_t column : shape.columns.others)
        shape.ownNames.push_back(fields[column]);
    return shape;
}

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
class ChunkRows {
public:
    explicit ChunkRows(const LineBlock& block) : block(block) { }

    void Add(const FileShape& shape, LineWork& work, std::size_t index)
    {
        const std::size_t start = outcome.rows.size();
        AddRow(shape, work, block.first + static_cast<long>(index), outcome.rows);
        const bool noted = index == block.windows1252From && !block.note.empty();
        if (work.blank || afterBlank || !work.messages.empty() || noted)
            outcome.events.push_back({block.first + static_cast<long>(index), start, outcome.rows.size(),
                noted ? block.note : std::string(), std::move(work.messages), work.blank});
        afterBlank = work.blank;
        outcome.computed = outcome.computed && work.computed;
    }

    ChunkOutcome Outcome() && { return std::move(outcome); }

private:
    const LineBlock& block;
    ChunkOutcome outcome;
    bool afterBlank = true;
};

// Lines whose window's searches run side by side: enough to keep every lane busy.
constexpr std::size_t windowGroup = 8 * rateLanes;

ChunkOutcome ComputeChunk(const FileShape& shape, const LineBlock& block)
{
    std::string converted;
    const std::vector<std::string_view> lines = BlockLines(block, converted);
    ChunkRows rows(block);
    // A group of lines at a time, the works' strings kept for the next group.
    const std::size_t group = shape.figures.window ? windowGroup : 1;
    std::vector<LineWork> works(std::min(group, lines.size()));
    for (std::size_t first = 0; first < lines.size(); first += group) {
        const std::span<LineWork> some = std::span(works).first(std::min(group, lines.size() - first));
        for (std::size_t i = 0; i < some.size(); ++i) {
            some[i].Clear();
            ReadWork(shape, lines[first + i], some[i]);
        }
        if (shape.figures.window)
            SearchAsTheWindow(some);
        for (std::size_t i = 0; i < some.size(); ++i)
            rows.Add(shape, some[i], first + i);
    }
    return std::move(rows).Outcome();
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
            return TellInputLost(err, options.inputName, StreamError(in), lines);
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
    LineBlocks reader(in, options.inputName);
    std::string line;
    std::string note;
    std::vector<std::string> fields;
    const bool read = reader.NextLine(line, note);
    if (!note.empty())
        Tell(err, note);
    if (!read) {
        if (ReadFailed(in))
            return TellInputLost(err, options.inputName, StreamError(in));
        Tell(err, options.inputName + " est vide : il lui faut l'en-tête " + HeaderText(requiredColumns));
        return exitUnusable;
    }
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    // A spreadsheet's line naming the separator, then the header.
    const std::optional<char> separator = SeparatorLine(line);
    std::string headerNote;
    if (separator && !reader.NextLine(line, headerNote)) {
        if (ReadFailed(in))
            return TellInputLost(err, options.inputName, StreamError(in), reader.Count());
        Tell(err,
            options.inputName + " n'a pas d'en-tête après « sep= » : il lui faut l'en-tête "
                + HeaderText(requiredColumns));
        return exitUnusable;
    }
    if (!headerNote.empty())
        Tell(err, headerNote);
    const auto header = ReadHeader(line, separator, fields, options);
    if (const auto* message = std::get_if<std::string>(&header)) {
        TellLines(out, err, reader.Count(), reader.Count(), *message);
        return exitUnusable;
    }
    const FileShape& shape = std::get<FileShape>(header);
    if (!shape.columns.note.empty())
        Tell(err, shape.columns.note);
    if (shape.format == OutputFormat::Csv) {
        CsvFields names;
        for (const std::string& name : shape.ownNames)
            names.AddText(name);
        AddCsvHeader(names, shape.figures);
        names.Add(jsonFailureKey);
        out << std::move(names).Text() << '\n';
    }

    ChunkWriter writer(out, err);
    const std::function<std::optional<LineBlock>()> produce = [&reader] { return reader.NextBlock(); };
    const std::function<ChunkOutcome(LineBlock&)> transform
        = [&shape](LineBlock& block) { return ComputeChunk(shape, block); };
    const std::function<bool(ChunkOutcome&)> consume
        = [&writer](ChunkOutcome& outcome) { return writer.Write(outcome); };
    RunOrderedPipeline(options.threads, 4 * options.threads, produce, transform, consume);
    return writer.Finish(in, options, reader.Count());
}

} // namespace morvanel
