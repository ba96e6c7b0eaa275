// SPDX-License-Identifier: GPL-3.0-or-later
// The lot command: a file of loans in, the CSV of their figures out.
#include "cli/batch.h"

#include "calc/loan_answers.h"
#include "calc/rate_lanes.h"
#include "calc/rate_outcome.h"
#include "cli/batch_messages.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/line_blocks.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/offer_report.h"
#include "cli/offer_terms.h"
#include "cli/ordered_pipeline.h"
#include "cli/progress_line.h"
#include "cli/report_figures.h"
#include "cli/report_writer.h"
#include "cli/usury_terms.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

namespace {

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";
constexpr std::string_view unclosedQuote = "un guillemet n'est pas fermé";
constexpr std::string_view offerColumnsRule = "avec les colonnes d'une offre, la ligne donne le capital, la "
                                              "durée et le taux ou la mensualité, l'un des deux";
constexpr std::string_view totalLine = "ligne de total, recopiée sans chiffres";

// What every line of a file has in common: its own columns' names are the
// keys of JSON.
struct FileShape {
    char separator;
    LoanColumns columns;
    FigureColumns figures;
    OutputFormat format;
    std::vector<std::string> ownNames;
    const UsuryTable* thresholds = nullptr;
};

// The JSON names of a line's number and of its file's own columns.
constexpr std::string_view lineKey = "ligne";
constexpr std::string_view ownColumnsKey = "colonnes";

// One line of a chunk, read and answered, until its row is written.
struct LineWork {
    LineFields fields; // views of the line or of unquoted
    std::string unquoted;
    std::optional<LoanEntries> written; // its entries, views of fields, when it has the columns' count
    bool blank = false;                 // the line holds no loan
    bool computed = true;               // a line without a loan counts as computed
    std::optional<Loan> loan;           // its texts are views of fields
    std::optional<LoanQuestion> question;
    LoanReport report;
    bool offer = false; // the figures are those of the line's offer, which the window has none of
    std::vector<std::string> messages;
    std::string failure; // why it has no figures, for its erreur column
    UsuryTerms usuryTerms;
    std::optional<UsuryVerdict> usury;

    void Clear()
    {
        written.reset();
        failure.clear();
        blank = false;
        computed = true;
        loan.reset();
        question.reset();
        report = {};
        offer = false;
        messages.clear();
        usuryTerms = {};
        usury.reset();
    }
};

void Refuse(LineWork& work, std::string message)
{
    work.failure = message;
    work.messages.push_back(std::move(message));
    work.computed = false;
}

// A line with the terms of an offer: its one-loan offer's figures, which
// need the capital, the duration and the rate or the instalment.
void ReadOfferWork(const Loan& loan, LineWork& work)
{
    if (!loan.capital || !loan.months || loan.payment.has_value() == loan.ratePercent.has_value())
        return Refuse(work, std::string(offerColumnsRule));
    const auto offer = OfferOfLoan(loan, EntrySource::Column);
    if (const auto* message = std::get_if<std::string>(&offer))
        return Refuse(work, *message);
    const OfferFigures figures = FigureOffer(std::get<LoanOffer>(offer));
    if (const std::string failure = OfferFailureText(std::get<LoanOffer>(offer), figures); !failure.empty())
        return Refuse(work, failure);
    work.question = LoanQuestion{};
    work.question->unknown = loan.ratePercent ? Unknown::Payment : Unknown::Rate;
    work.offer = true;
    work.report.answer = AnswerOfOffer(std::get<LoanOffer>(offer), figures);
}

// Reads the line and its question; the answers and the window's figures come
// later, for a group of lines at once.
void ReadWork(const FileShape& shape, std::string_view line, LineWork& work)
{
    if (!SplitCsvLine(line, work.fields, work.unquoted, shape.separator))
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
    Loan& loan = work.loan.emplace(std::move(std::get<Loan>(read)));
    work.messages = std::move(loan.notes); // the row reads no note
    auto usuryTerms = ReadUsuryTerms(loan.written, EntrySource::Column);
    if (const auto* message = std::get_if<std::string>(&usuryTerms))
        return Refuse(work, *message);
    work.usuryTerms = std::get<UsuryTerms>(usuryTerms);
    if (AnyTerm(loan.written))
        return ReadOfferWork(loan, work);
    auto question = QuestionOf(loan, {}, EntrySource::Column);
    if (const auto* message = std::get_if<std::string>(&question))
        return Refuse(work, *message);
    work.question = std::get<LoanQuestion>(question);
}

// The answers of the lines that ask a question, their rates searched side by
// side; an offer's line has its answer already.
void AnswerWorks(const FileShape& shape, std::span<LineWork> works)
{
    const auto asks = [](const LineWork& work) { return work.question && !work.offer; };
    std::vector<LoanQuestion> questions;
    for (const LineWork& work : works) {
        if (asks(work))
            questions.push_back(*work.question);
    }
    std::vector<LoanAnswer> answers(questions.size());
    AnswerLoans(questions, shape.figures.NeedCosts(), answers);
    std::size_t next = 0;
    for (LineWork& work : works) {
        if (!asks(work))
            continue;
        work.report = ReportOfAnswer(*work.question, answers[next++], shape.figures.NeedCosts(), csvDecimal);
        if (!work.report.failure.empty())
            Refuse(work, MessageOnOneLine(work.report.failure));
        else if (!work.report.note.empty())
            work.messages.push_back(work.report.note);
    }
}

// The TAEG of every line with figures and a date against its usury threshold.
void JudgeWorks(const FileShape& shape, std::span<LineWork> works)
{
    for (LineWork& work : works) {
        if (work.question && work.report.failure.empty())
            work.usury = JudgeLoanUsury(*shape.thresholds, work.usuryTerms, work.report.answer);
    }
}

// The window's rate search on every line that asks the rate and has it,
// side by side.
void SearchAsTheWindow(std::span<LineWork> works)
{
    std::vector<LineWork*> asked;
    std::vector<LoanFigures> figures;
    for (LineWork& work : works) {
        if (work.question && work.question->unknown == Unknown::Rate && work.report.failure.empty()
            && !work.offer) {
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
        source.usury = work.usury ? &*work.usury : nullptr;
    }
    return source;
}

std::string_view OwnField(const LineWork& work, std::size_t column)
{
    return column < work.fields.size() ? work.fields[column] : std::string_view();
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

// The message of lines, as the standard error shows it, at the end of told.
void AppendLinesMessage(std::string& told, long first, long last, std::string_view message)
{
    std::array<char, 24> digits{};
    const auto number = [&](long value) {
        return std::string_view(
            digits.data(), std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr);
    };
    told.append(programName).append(first == last ? " : ligne " : " : lignes ").append(number(first));
    if (first != last)
        told.append(" à ").append(number(last));
    told.append(" : ").append(message);
    if (!message.ends_with('\n'))
        told += '\n';
}

// Lines without a loan, noted once for each run of them.
class BlankRun {
public:
    void Add(long from, long to, BatchMessages& messages)
    {
        if (first != 0 && from != last + 1)
            Tell(messages);
        first = first == 0 ? from : first;
        last = to;
    }
    void Tell(BatchMessages& messages)
    {
        if (first == 0)
            return;
        std::string told;
        AppendLinesMessage(told, first, last,
            first == last ? "ligne sans emprunt, recopiée vide" : "lignes sans emprunt, recopiées vides");
        messages.Add(told);
        first = 0;
    }

private:
    long first = 0;
    long last = 0;
};

// The file's shape from its header line, or the reason why the first line is no header.
std::variant<FileShape, std::string> ReadHeader(
    std::string& line, std::optional<char> separator, const BatchOptions& options)
{
    if (!separator)
        separator = SeparatorOf(line);
    LineFields views;
    std::string unquoted;
    if (!SplitCsvLine(line, views, unquoted, *separator))
        return std::string(unclosedQuote);
    const std::vector<std::string> fields(views.begin(), views.end());
    auto columns = ReadLoanColumns(fields, options.named);
    if (const auto* message = std::get_if<std::string>(&columns))
        return *message;
    FileShape shape{
        *separator, std::get<LoanColumns>(std::move(columns)), {}, options.format, {}, options.thresholds};
    const bool insurance = shape.columns.Has(Entry::Insurance) || shape.columns.Has(Entry::InsuranceRate);
    const bool usury = shape.columns.Has(Entry::OfferDate) || shape.columns.Has(Entry::Purpose);
    shape.figures = {shape.columns.Has(Entry::Rate), shape.columns.WithCosts(), insurance, options.window,
        usury, options.fields};
    for (const std::size_t column : shape.columns.others)
        shape.ownNames.push_back(fields[column]);
    return shape;
}

// What the writer does after the rows up to rowsEnd: the messages up to
// toldEnd, or a run of lines without a loan. A note said before its line's
// row goes out at once.
struct LineEvent {
    std::size_t rowsEnd;
    std::size_t toldEnd;
    long blankFirst = 0; // the run of lines without a loan, when not 0
    long blankLast = 0;
    bool now = false;
};

struct ChunkOutcome {
    std::string rows; // each ended by a line break
    std::string told; // the messages, as the standard error shows them
    std::vector<LineEvent> events;
    bool computed = true;
    bool endsBlank = false; // its last line holds no loan
    bool lastWaiting = false;
    std::size_t bytes = 0; // of the file
    std::size_t lines = 0;
};

// The rows of a chunk's lines and their events: every line with a note or a
// message, and each run of lines without a loan, counted.
class ChunkRows {
public:
    explicit ChunkRows(const LineBlock& block) : block(block)
    {
        outcome.lastWaiting = block.lastWaiting;
        outcome.bytes = block.text.size() + block.longLine;
        outcome.lines = block.lines;
    }

    void Add(const FileShape& shape, const LineWork& work, std::size_t index)
    {
        const long number = block.first + static_cast<long>(index);
        if (index == block.windows1252From && !block.note.empty()) {
            AppendMessage(outcome.told, block.note);
            outcome.events.push_back({outcome.rows.size(), outcome.told.size(), 0, 0, true});
        }
        AddRow(shape, work, number, outcome.rows);
        outcome.computed = outcome.computed && work.computed;
        outcome.endsBlank = work.blank;
        if (work.blank) {
            const bool extends = !outcome.events.empty() && outcome.events.back().blankLast == number - 1;
            if (!extends)
                outcome.events.push_back({0, outcome.told.size(), number, number});
            outcome.events.back().rowsEnd = outcome.rows.size();
            outcome.events.back().blankLast = number;
            return;
        }
        if (work.messages.empty())
            return;
        for (const std::string& message : work.messages)
            AppendLinesMessage(outcome.told, number, number, message);
        // The messages of lines one after another go out together, after
        // their rows, as the buffers would send them anyway.
        const bool follows
            = !outcome.events.empty() && outcome.events.back().blankFirst == 0 && !outcome.events.back().now;
        if (!follows)
            outcome.events.push_back({});
        outcome.events.back().rowsEnd = outcome.rows.size();
        outcome.events.back().toldEnd = outcome.told.size();
    }

    ChunkOutcome Outcome() && { return std::move(outcome); }

private:
    const LineBlock& block;
    ChunkOutcome outcome;
};

// Lines whose searches run side by side: enough to keep every lane busy.
constexpr std::size_t lineGroup = 8 * rateLanes;

// What the pipeline holds at once, all chunks together: a few megabytes,
// whatever the file and the threads.
constexpr std::size_t inFlightBytes = 8 << 20;

// What a chunk's lines weigh in flight, about: their text, and for each of the
// lines read at once its fields, and for each line a row at least as long as
// the header has columns.
std::size_t ChunkWeight(const FileShape& shape, const LineBlock& block)
{
    const std::size_t group = std::min(lineGroup, std::max<std::size_t>(block.lines, 1));
    const std::size_t emptyRow = shape.columns.others.size() + FigureTable().size() + 1;
    const auto fields = CountByte(block.text, shape.separator) + block.lines;
    return 2 * block.text.size() + block.lines * (emptyRow + 16)
        + sizeof(std::string_view) * fields * group / std::max<std::size_t>(block.lines, 1)
        + sizeof(LineBlock);
}

// What its rows, messages and events weigh.
std::size_t OutcomeWeight(const ChunkOutcome& outcome)
{
    return outcome.rows.capacity() + outcome.told.capacity() + outcome.events.capacity() * sizeof(LineEvent)
        + sizeof(ChunkOutcome);
}

ChunkOutcome ComputeChunk(const FileShape& shape, const LineBlock& block)
{
    if (block.longLine > 0) {
        ChunkRows rows(block);
        LineWork work;
        Refuse(work, LongLineText(block.longLine));
        rows.Add(shape, work, 0);
        return std::move(rows).Outcome();
    }
    std::string converted;
    const std::vector<std::string_view> lines = BlockLines(block, converted);
    ChunkRows rows(block);
    // A group of lines at a time, the works' strings kept for the next group.
    const std::size_t group = lineGroup;
    std::vector<LineWork> works(std::min(group, lines.size()));
    for (std::size_t first = 0; first < lines.size(); first += group) {
        const std::span<LineWork> some = std::span(works).first(std::min(group, lines.size() - first));
        for (std::size_t i = 0; i < some.size(); ++i) {
            some[i].Clear();
            ReadWork(shape, lines[first + i], some[i]);
        }
        AnswerWorks(shape, some);
        if (shape.thresholds)
            JudgeWorks(shape, some);
        if (shape.figures.NeedWindow())
            SearchAsTheWindow(some);
        for (std::size_t i = 0; i < some.size(); ++i)
            rows.Add(shape, some[i], first + i);
    }
    return std::move(rows).Outcome();
}

// Writes the chunks' rows and events in order, as one line after another
// would; stops at the first fault of either output.
class ChunkWriter {
public:
    ChunkWriter(std::ostream& out, BatchMessages& messages, ProgressLine* progress)
        : out(out), messages(messages), progress(progress)
    {
    }

    // False once an output fails: the rest is no use.
    bool Write(const ChunkOutcome& outcome)
    {
        const std::string_view rows = outcome.rows;
        const std::string_view told = outcome.told;
        std::size_t rowsWritten = 0;
        std::size_t toldWritten = 0;
        for (const LineEvent& event : outcome.events) {
            if (!WriteRows(rows.substr(rowsWritten, event.rowsEnd - rowsWritten)))
                return false;
            rowsWritten = event.rowsEnd;
            if (event.blankFirst != 0) {
                blanks.Add(event.blankFirst, event.blankLast, messages);
                continue;
            }
            blanks.Tell(messages);
            messages.Add(told.substr(toldWritten, event.toldEnd - toldWritten));
            toldWritten = event.toldEnd;
            if (event.now && !messages.Flush())
                return false;
        }
        if (!WriteRows(rows.substr(rowsWritten)))
            return false;
        if (!outcome.endsBlank)
            blanks.Tell(messages);
        allComputed = allComputed && outcome.computed;
        bytesDone += outcome.bytes;
        linesDone += static_cast<long>(outcome.lines);
        if (progress)
            progress->Update(bytesDone, linesDone);
        // A pipe that has no more for now gets its answers at once.
        return !outcome.lastWaiting || messages.Flush();
    }

    int Finish(const std::istream& in, std::ostream& err, const BatchOptions& options, long lines)
    {
        if (out)
            blanks.Tell(messages);
        if (!messages.Flush() && !out)
            return TellOutputLost(out, err);
        if (messages.ErrorsLost())
            return exitOutputLost;
        if (ReadFailed(in))
            return TellInputLost(err, options.inputName, StreamError(in), lines);
        return allComputed ? exitComputed : exitNoFigures;
    }

private:
    bool WriteRows(std::string_view rows)
    {
        out.write(rows.data(), static_cast<std::streamsize>(rows.size()));
        return static_cast<bool>(out);
    }

    std::ostream& out;
    BatchMessages& messages;
    BlankRun blanks;
    bool allComputed = true;
    ProgressLine* progress;
    std::size_t bytesDone = 0;
    long linesDone = 0;
};

// Reads line number lineNumber (1, or 2 after « sep= »), which should be the
// header: the status to end with when the input has no such line, when it
// cannot be read, or when it is too long to be a header.
std::optional<int> ReadHeaderLine(LineBlocks& reader, std::istream& in, std::ostream& err,
    const std::string& inputName, long lineNumber, std::string& line, std::string_view absent)
{
    std::string note;
    const LineBlocks::Header read = reader.NextLine(line, note);
    if (!note.empty())
        Tell(err, note);
    if (read == LineBlocks::Header::TooLong) {
        Tell(err,
            "ligne " + std::to_string(lineNumber) + " : " + LongHeaderText()
                + " : ce n'est pas l'en-tête d'un fichier d'emprunts");
        return exitUnusable;
    }
    if (read == LineBlocks::Header::None) {
        if (ReadFailed(in))
            return TellInputLost(err, inputName, StreamError(in), lineNumber - 1);
        Tell(
            err, inputName + std::string(absent) + " : il lui faut l'en-tête " + HeaderText(requiredColumns));
        return exitUnusable;
    }
    return {};
}

} // namespace

int RunBatch(std::istream& in, std::ostream& out, std::ostream& err, const BatchOptions& options)
{
    LineBlocks reader(in, options.inputName);
    std::string line;
    if (const auto status = ReadHeaderLine(reader, in, err, options.inputName, 1, line, " est vide"))
        return *status;
    if (line.starts_with(byteOrderMark))
        line.erase(0, byteOrderMark.size());
    // A spreadsheet's line naming the separator, then the header.
    const std::optional<char> separator = SeparatorLine(line);
    if (separator) {
        if (const auto status = ReadHeaderLine(
                reader, in, err, options.inputName, 2, line, " n'a pas d'en-tête après « sep= »"))
            return *status;
    }
    const auto header = ReadHeader(line, separator, options);
    if (const auto* message = std::get_if<std::string>(&header)) {
        if (out.flush())
            Tell(err, "ligne " + std::to_string(reader.Count()) + " : " + *message);
        return exitUnusable;
    }
    const FileShape& shape = std::get<FileShape>(header);
    if (!shape.columns.note.empty())
        Tell(err, shape.columns.note);
    if (shape.figures.usury && !shape.thresholds)
        Tell(err, options.thresholdsError + " ; l'usure n'est pas jugée");
    if (shape.format == OutputFormat::Csv) {
        CsvFields names;
        for (const std::string& name : shape.ownNames)
            names.AddText(name);
        AddCsvHeader(names, shape.figures);
        names.Add(jsonFailureKey);
        out << std::move(names).Text() << '\n';
    }

    BatchMessages messages(out, err);
    std::optional<ProgressLine> progress;
    if (options.progressBytes > 0) {
        progress.emplace(err, options.progressBytes);
        messages.beforeWriting = [&progress] { progress->Hide(); };
        messages.afterWriting = [&progress] { progress->Show(); };
    }
    ChunkWriter writer(out, messages, progress ? &*progress : nullptr);
    PipelineStages<LineBlock, ChunkOutcome> stages;
    stages.produce = [&reader] { return reader.NextBlock(); };
    stages.transform = [&shape](LineBlock& block) { return ComputeChunk(shape, block); };
    stages.consume = [&writer](ChunkOutcome& outcome) { return writer.Write(outcome); };
    stages.weigh = [&shape](const LineBlock& block) { return ChunkWeight(shape, block); };
    stages.weighResult = OutcomeWeight;
    const PipelineBounds bounds{options.threads, 4 * options.threads, inFlightBytes};
    const std::size_t started = RunOrderedPipeline(bounds, stages);
    if (progress) {
        messages.afterWriting = [] {};
        progress->Hide();
    }
    if (started < options.threads)
        messages.Tell("le système n'a lancé que " + std::to_string(started) + " fils de calcul sur les "
            + std::to_string(options.threads) + " demandés : le fichier a été calculé sur "
            + std::to_string(started));
    return writer.Finish(in, err, options, reader.Count());
}

} // namespace morvanel
