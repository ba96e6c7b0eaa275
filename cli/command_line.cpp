// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvanel-calcul: its commands and options, and what
// each command runs.
#include "cli/command_line.h"

#include "calc/amortisation.h"
#include "calc/number_writing.h"
#include "cli/batch.h"
#include "cli/csv_fields.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/offer_report.h"
#include "cli/offer_terms.h"
#include "cli/quoted_text.h"
#include "cli/report_writer.h"
#include "cli/table_writer.h"
#include "program_version.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <thread>

namespace morvanel {

namespace {

// The entries as bits, for the table of commands.
constexpr std::uint16_t Bit(Entry entry)
{
    return static_cast<std::uint16_t>(1U << EntryIndex(entry));
}
constexpr std::uint16_t costs
    = Bit(Entry::Fees) | Bit(Entry::Insurance) | Bit(Entry::InsuranceRate) | Bit(Entry::InsuranceOptional);
// What --assurance-facultative, which takes no value, gives its entry.
constexpr std::string_view optionalInsurance = "oui";
constexpr std::uint16_t capital = Bit(Entry::Capital);
constexpr std::uint16_t payment = Bit(Entry::Payment);
constexpr std::uint16_t duration = Bit(Entry::Duration) | Bit(Entry::Unit);
constexpr std::uint16_t rate = Bit(Entry::Rate);
constexpr std::uint16_t terms = Bit(Entry::Periodicity) | Bit(Entry::Deferral) | Bit(Entry::DeferralKind)
    | Bit(Entry::Disbursement) | Bit(Entry::FirstInstalment) | Bit(Entry::InsuranceBase)
    | Bit(Entry::Coverage);

// The output formats as bits, for the table of commands.
constexpr std::uint8_t FormatBit(OutputFormat format)
{
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(format));
}
constexpr std::uint8_t csvOrJson = FormatBit(OutputFormat::Csv) | FormatBit(OutputFormat::Json);

// The options that choose the format.
struct FormatOption {
    std::string_view name;
    OutputFormat format;
};
constexpr std::array<FormatOption, 2> formatOptions{{
    {"--csv", OutputFormat::Csv},
    {"--json", OutputFormat::Json},
}};

// Each command, what it finds, the options of entries that it takes and those
// it needs, its format and those it can be asked for, and whether it takes
// --fenetre and --fils (--assurance-facultative goes with --assurance).
// tableau finds the rate or the instalment, whichever is not given, or with
// both the months, and needs --mensualite or --taux, and --duree unless both
// are given; lot finds what each line leaves out.
struct CommandRow {
    std::string_view name;
    Command command;
    std::optional<Unknown> unknown;
    std::uint16_t takes;
    std::uint16_t needs;
    OutputFormat format;
    std::uint8_t formats;
    bool window;
    bool threads;
};
constexpr std::array<CommandRow, 7> commands{{
    {"taux", Command::Rate, Unknown::Rate, capital | payment | duration | costs | terms,
        capital | payment | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, true, false},
    {"mensualite", Command::Payment, Unknown::Payment, capital | rate | duration | costs | terms,
        capital | rate | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, false, false},
    {"capital", Command::Capital, Unknown::Capital, payment | rate | duration | costs,
        payment | rate | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, false, false},
    {"duree", Command::Duration, Unknown::Duration, capital | payment | rate | costs,
        capital | payment | rate, OutputFormat::Text, csvOrJson, false, false},
    {"tableau", Command::Table, {}, capital | payment | rate | duration | costs | terms, capital,
        OutputFormat::Text, csvOrJson, false, false},
    {"lot", Command::Batch, {}, 0, 0, OutputFormat::Csv, FormatBit(OutputFormat::Json), true, true},
    {"offre", Command::Offer, {}, 0, 0, OutputFormat::Text, csvOrJson, false, false},
}};
constexpr std::string_view commandList = "taux, mensualite, capital, duree, tableau, lot ou offre";

constexpr std::string_view windowOption = "--fenetre";
constexpr std::string_view tableOption = "--tableau";
constexpr std::string_view threadsOption = "--fils";
constexpr std::size_t mostThreads = 1024;
constexpr std::string_view optionPrefix = "--";

constexpr std::string_view usage = R"(Usage : morvanel-calcul COMMANDE [OPTION...]

Les chiffres exacts d'un emprunt remboursé par mensualités constantes : le
taux de période, le taux nominal (12 fois ce taux), le taux actuariel, le coût
des intérêts, le TEG et le TAEG de la loi, frais et assurance obligatoire
compris, et avec les frais et l'assurance le coût du crédit, le TAEG hors
assurance et le TAEA ; ou, au taux du contrat, la mensualité, le capital ou la
durée.

Commandes :
  taux --capital C --mensualite M --duree D [--fenetre]
                   le taux des mensualités ; avec --fenetre, les chiffres de
                   la fenêtre de Morvanel aussi
  mensualite --capital C --taux T --duree D
                   la mensualité au taux du contrat, et la dernière
  capital --mensualite M --taux T --duree D
                   le plus grand capital que ces mensualités remboursent
  duree --capital C --mensualite M --taux T
                   le nombre de mois, et la dernière mensualité
  tableau --capital C (--mensualite M | --taux T) --duree D
                   le tableau d'amortissement au centime, un mois par ligne :
                   les mensualités données payées telles quelles, ou celle
                   du taux du contrat
  tableau --capital C --mensualite M --taux T [--duree D]
                   le tableau de cette mensualité au taux du contrat, sur les
                   mois qu'elle met à rembourser le capital
  lot [FICHIER] [--fenetre] [--fils N] [--json]
                   les chiffres de chaque emprunt d'un fichier CSV (ou de
                   l'entrée standard), en CSV ou en JSON Lines
  offre FICHIER [--tableau] [--csv | --json]
                   les chiffres d'une offre de prêt écrite en TOML : ses
                   prêts, ses frais, l'assurance de chaque emprunteur, le
                   TAEG aux dates ; avec --tableau, le tableau de l'offre

Options :
  --capital C      le capital emprunté
  --mensualite M   le montant de chaque mensualité
  --duree D        la durée de l'emprunt, dans l'unité de --unite
  --unite U        mois (par défaut) ou année (aussi : an, ans, années)
  --taux T         le taux du contrat (taux débiteur), en % l'an
  --frais F        les frais payés à la signature
  --assurance A    l'assurance ajoutée à chaque mensualité
  --assurance-taux A
                   l'assurance en % l'an du capital emprunté
  --assurance-facultative
                   l'assurance n'est pas exigée : le TEG et le TAEG la
                   laissent de côté, le TAEA la montre
  --csv            écrire en CSV : « ; » entre les champs, virgule décimale
  --json           écrire en JSON : un objet, les nombres avec le point
  --fenetre        ajouter les chiffres de la recherche du taux de la fenêtre
  --tableau        ajouter le tableau de l'offre, une ligne par date (offre)
  --fils N         calculer sur N fils (lot ; par défaut, un par cœur)
  --periodicite P, --differe N, --differe-type partiel|total, --deblocage DATE,
  --premiere-echeance DATE, --assurance-base initial|restant, --quotite Q
                   les termes d'une offre (taux, mensualite et tableau) :
                   échéances mensuelles, trimestrielles, semestrielles ou
                   annuelles, N mois de différé, les dates (2025-03-10 ou
                   10/03/2025), l'assurance sur le capital initial ou restant
                   dû et sa quotité ; les chiffres sont alors ceux d'offre
  -h, --help       afficher cette aide
  -v, --version    afficher la version

Les montants s'écrivent comme dans la fenêtre (« 50 000 », « 480,50 » ou
« 480.50 »), suivis au plus de « € » ou de « EUR », les taux suivis au plus
de « % ». Le fichier de lot a l'en-tête )";
constexpr std::string_view usageEnd = R"( ; la ligne qui donne le taux
du contrat y trouve celle des trois valeurs qu'elle laisse vide.

État de sortie : 0 quand tout est calculé, 1 quand un emprunt n'a pas de
chiffres, 2 quand la ligne de commande ou le fichier ne peut pas être lu, 3
quand les résultats n'ont pas pu être écrits (disque plein, sortie fermée).
)";

std::string Usage()
{
    return std::string(usage) + HeaderText(requiredColumns) + ", et s'il y a lieu "
        + HeaderText(optionalColumns) + std::string(usageEnd);
}

bool Asks(
    const std::vector<std::string_view>& arguments, std::string_view shortForm, std::string_view longForm)
{
    return std::ranges::any_of(
        arguments, [&](std::string_view a) { return a == shortForm || a == longForm; });
}

// An argument that is not a value and begins with a dash: an option, "-"
// alone being the standard input.
bool IsOption(std::string_view argument)
{
    return argument.size() > 1 && argument.starts_with('-');
}

std::string UnknownOption(std::string_view argument)
{
    return "option inconnue " + Quoted(argument) + ".";
}

std::optional<Entry> OptionEntry(std::string_view name)
{
    for (std::size_t i = 0; i < entryNames.size(); ++i) {
        if (OptionName(static_cast<Entry>(i)) == name)
            return static_cast<Entry>(i);
    }
    return {};
}

const CommandRow& RowOf(Command command)
{
    return *std::ranges::find(commands, command, &CommandRow::command);
}

std::string DoesNotApply(std::string_view option, Command command)
{
    return "l'option " + std::string(option) + " ne s'applique pas à la commande "
        + std::string(RowOf(command).name);
}

// --fenetre, which takes no value.
std::optional<std::string> ParseFlag(
    ParsedCommand& parsed, std::string_view name, bool hasValue, bool allowed, bool& flag)
{
    if (!allowed)
        return DoesNotApply(name, parsed.command);
    if (hasValue)
        return "l'option " + std::string(name) + " ne prend pas de valeur";
    flag = true;
    return {};
}

// --csv or --json: one format, which takes no value.
std::optional<std::string> ParseFormat(
    ParsedCommand& parsed, const FormatOption& option, bool hasValue, const CommandRow& rules)
{
    if (!(rules.formats & FormatBit(option.format)))
        return DoesNotApply(option.name, parsed.command);
    if (hasValue)
        return "l'option " + std::string(option.name) + " ne prend pas de valeur";
    if (parsed.format != rules.format && parsed.format != option.format)
        return "les options " + std::string(formatOptions[0].name) + " et "
            + std::string(formatOptions[1].name) + " ne vont pas ensemble : gardez-en une";
    parsed.format = option.format;
    return {};
}

// The value of "--name=value", or the argument after "--name".
std::optional<std::string_view> OptionValue(
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    const std::string_view argument = arguments[index];
    const std::size_t equals = argument.find('=');
    if (equals != std::string_view::npos)
        return argument.substr(equals + 1);
    if (index + 1 < arguments.size() && !arguments[index + 1].starts_with(optionPrefix))
        return arguments[++index];
    return {};
}

// --fils N: a whole number of threads, from 1.
std::optional<std::string> ParseThreads(
    ParsedCommand& parsed, const std::vector<std::string_view>& arguments, std::size_t& index)
{
    if (!RowOf(parsed.command).threads)
        return DoesNotApply(threadsOption, parsed.command);
    if (parsed.threads)
        return "l'option " + std::string(threadsOption) + " est donnée deux fois";
    const auto value = OptionValue(arguments, index);
    if (!value)
        return "l'option " + std::string(threadsOption) + " attend une valeur";
    std::size_t threads = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), threads);
    if (error != std::errc() || end != value->data() + value->size() || threads < 1 || threads > mostThreads)
        return "la valeur " + Quoted(*value) + " de l'option " + std::string(threadsOption)
            + " n'est pas un nombre de fils : un entier de 1 à " + std::to_string(mostThreads);
    parsed.threads = threads;
    return {};
}

// One "--name" or "--name=value" argument, and the value that may follow it.
std::optional<std::string> ParseOption(
    ParsedCommand& parsed, const std::vector<std::string_view>& arguments, std::size_t& index)
{
    const std::string_view argument = arguments[index];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const bool hasValue = equals != std::string_view::npos;
    const CommandRow& rules = RowOf(parsed.command);
    if (const auto format = std::ranges::find(formatOptions, name, &FormatOption::name);
        format != formatOptions.end())
        return ParseFormat(parsed, *format, hasValue, rules);
    if (name == windowOption)
        return ParseFlag(parsed, name, hasValue, rules.window, parsed.window);
    if (name == tableOption)
        return ParseFlag(parsed, name, hasValue, parsed.command == Command::Offer, parsed.table);
    if (name == threadsOption)
        return ParseThreads(parsed, arguments, index);
    const std::optional<Entry> entry = OptionEntry(name);
    if (!entry)
        return UnknownOption(name);
    const Entry option = *entry;
    if (!(rules.takes & Bit(option)))
        return DoesNotApply(name, parsed.command);
    auto& value = parsed.entries[EntryIndex(option)];
    if (value)
        return "l'option " + std::string(name) + " est donnée deux fois";
    if (option == Entry::InsuranceOptional) {
        if (hasValue)
            return "l'option " + std::string(name) + " ne prend pas de valeur";
        value = optionalInsurance;
        return {};
    }
    value = OptionValue(arguments, index);
    if (!value)
        return "l'option " + std::string(name) + " attend une valeur";
    return {};
}

std::optional<std::string> CheckOperands(const ParsedCommand& parsed)
{
    const CommandRow& rules = RowOf(parsed.command);
    if (parsed.command == Command::Batch) {
        if (parsed.operands.size() > 1)
            return "la commande lot prend au plus un fichier";
        return {};
    }
    if (parsed.command == Command::Offer) {
        if (parsed.operands.size() != 1)
            return "la commande offre prend un fichier, et un seul";
        return {};
    }
    if (!parsed.operands.empty())
        return "argument inattendu " + Quoted(parsed.operands.front()) + ".";
    for (std::size_t i = 0; i < entryNames.size(); ++i) {
        const auto entry = static_cast<Entry>(i);
        if ((rules.needs & Bit(entry)) && !parsed.entries[i])
            return "il manque l'option " + OptionName(entry) + " à la commande " + std::string(rules.name);
    }
    const bool payment = parsed.entries[EntryIndex(Entry::Payment)].has_value();
    const bool rate = parsed.entries[EntryIndex(Entry::Rate)].has_value();
    const bool duration = parsed.entries[EntryIndex(Entry::Duration)].has_value();
    if (parsed.command == Command::Table && !payment && !rate)
        return "la commande tableau prend --mensualite, --taux ou les deux";
    if (parsed.command == Command::Table && payment != rate && !duration)
        return "il manque l'option --duree à la commande tableau, sauf avec --mensualite et --taux";
    return {};
}

int UsageError(std::ostream& err, std::string_view message)
{
    Tell(err, message);
    err << "Pour l'aide : " << programName << " --help\n";
    return exitUnusable;
}

int RunBatchCommand(const ParsedCommand& parsed, Streams streams)
{
    BatchOptions options;
    options.format = parsed.format;
    options.window = parsed.window;
    options.threads = parsed.threads.value_or(std::max(1U, std::thread::hardware_concurrency()));
    if (parsed.operands.empty() || parsed.operands.front() == "-")
        return RunBatch(streams.in, streams.out, streams.err, options);
    const std::string path(parsed.operands.front());
    options.inputName = "le fichier " + Quoted(path);
    InputFile file = OpenInputFile(path);
    if (!file.buffer)
        return TellInputLost(streams.err, options.inputName, file.error);
    std::istream in(file.buffer.get());
    return RunBatch(in, streams.out, streams.err, options);
}

// The figures of the offer of the file named, or of the standard input for "-".
int RunOfferCommand(const ParsedCommand& parsed, std::string_view decimalSeparator, Streams streams)
{
    OfferOptions options;
    options.table = parsed.table;
    options.format = parsed.format;
    const std::string path(parsed.operands.front());
    if (path == "-")
        return RunOffer(streams.in, "entrée standard", options, decimalSeparator, streams.out, streams.err);
    InputFile file = OpenInputFile(path);
    if (!file.buffer)
        return TellInputLost(streams.err, "le fichier " + Quoted(path), file.error);
    std::istream in(file.buffer.get());
    return RunOffer(in, path, options, decimalSeparator, streams.out, streams.err);
}

// The figures of the loan's question in the command's format; the window's
// note, when it has one, on the standard error.
int RunAnswer(const Loan& loan, const LoanQuestion& question, const ParsedCommand& command,
    std::string_view decimalSeparator, Streams streams)
{
    const LoanReport report = ReportLoan(question, loan.WithCosts(), command.window, decimalSeparator);
    const std::string failure = MessageOnOneLine(report.failure);
    streams.out << ReportOutput(command.format, ReportColumns(loan, question.unknown, command.window),
        ReportSource(loan, report, question.unknown), failure, decimalSeparator);
    if (!failure.empty()) {
        if (!streams.out.flush())
            return TellOutputLost(streams.out, streams.err);
        Tell(streams.err, failure);
        return exitNoFigures;
    }
    if (!report.note.empty())
        Tell(streams.err, report.note);
    if (!report.windowNote.empty())
        Tell(streams.err, "calcul de la fenêtre : " + MessageOnOneLine(report.windowNote));
    return exitComputed;
}

// A table without figures: its reason on the standard error, and in JSON as
// the object written.
int NoTable(std::string_view reason, OutputFormat format, Streams streams)
{
    if (format == OutputFormat::Json && !(streams.out << JsonFailure(reason)).flush())
        return TellOutputLost(streams.out, streams.err);
    Tell(streams.err, reason);
    return exitNoFigures;
}

// Why the table of a loan that has its figures cannot be drawn: the months of
// --duree that are not those in which the instalment repays the capital at the
// contract rate, months that are not whole, or terms that have no schedule.
std::string TableRefusal(
    const Loan& loan, const LoanQuestion& question, const LoanAnswer& a, std::string_view decimalSeparator)
{
    if (question.unknown == Unknown::Duration && loan.months && *loan.months != a.months)
        return "Au taux du contrat, la mensualité de "
            + CentsText(ToCents(a.payment).value_or(0), decimalSeparator) + " rembourse le capital en "
            + MonthsText(a.months, decimalSeparator) + " mois et non en "
            + MonthsText(*loan.months, decimalSeparator) + " : donnez --duree "
            + MonthsText(a.months, decimalSeparator) + " (en mois), ou aucune durée.";
    if (!WholeMonths(a.months))
        return "La durée de " + MonthsText(a.months, decimalSeparator)
            + " mois n'est pas un nombre entier de mois : le tableau d'amortissement ne peut pas être "
              "dressé. Saisissez une durée en mois entiers.";
    return {};
}

// The bank's table of the loan: with the instalment given paid as given, at
// its exact rate; with the instalment of the contract rate; or with the
// instalment given at the contract rate, over the months it takes.
int RunTable(const Loan& loan, const LoanQuestion& question, const ParsedCommand& command,
    std::string_view decimalSeparator, Streams streams)
{
    const LoanReport report = ReportLoan(question, loan.WithCosts(), false, decimalSeparator);
    if (!report.failure.empty())
        return NoTable(MessageOnOneLine(report.failure), command.format, streams);
    const LoanAnswer& a = report.answer;
    if (const std::string refusal = TableRefusal(loan, question, a, decimalSeparator); !refusal.empty())
        return NoTable(refusal, command.format, streams);
    if (!report.note.empty())
        Tell(streams.err, report.note);
    // Amounts beyond cents make terms that no schedule takes, said below.
    const ScheduleTerms terms = ScheduleTermsOf(a, question.unknown).value_or(ScheduleTerms{});
    const ScheduleStatus status = WriteAmortisation(streams.out, terms, command.format, decimalSeparator);
    if (status != ScheduleStatus::Drawn)
        return NoTable(MessageOnOneLine(ScheduleFailureMessage(terms, status, decimalSeparator)),
            command.format, streams);
    return exitComputed;
}

// A loan with the terms of an offer: the figures of its offer, or its table.
int RunTermsCommand(
    const Loan& loan, const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    if (command.command == Command::Table && loan.payment && loan.ratePercent)
        return UsageError(streams.err,
            "avec les options d'une offre, la commande tableau prend --mensualite ou --taux, "
            "l'une des deux, et --duree");
    const auto offer = OfferOfLoan(loan, EntrySource::Option);
    if (const auto* message = std::get_if<std::string>(&offer))
        return UsageError(streams.err, *message);
    OfferOptions options;
    options.figures = command.command != Command::Table;
    options.table = command.command == Command::Table;
    options.format = command.format;
    return WriteOffer(std::get<LoanOffer>(offer), options, decimalSeparator, streams.out, streams.err);
}

int RunLoanCommand(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    const auto read = ReadLoan(command.entries);
    if (const auto* error = std::get_if<EntryError>(&read))
        return UsageError(streams.err, EntryErrorText(*error, EntrySource::Option));
    const Loan& loan = std::get<Loan>(read);
    for (const std::string& note : loan.notes)
        Tell(streams.err, note);
    std::optional<Unknown> unknown = RowOf(command.command).unknown;
    if (command.command == Command::Table)
        unknown = !loan.payment ? Unknown::Payment : loan.ratePercent ? Unknown::Duration : Unknown::Rate;
    if (AnyTerm(command.entries))
        return RunTermsCommand(loan, command, decimalSeparator, streams);
    const auto question = QuestionOf(loan, unknown, EntrySource::Option);
    if (const auto* message = std::get_if<std::string>(&question))
        return UsageError(streams.err, *message);
    if (command.command == Command::Table)
        return RunTable(loan, std::get<LoanQuestion>(question), command, decimalSeparator, streams);
    return RunAnswer(loan, std::get<LoanQuestion>(question), command, decimalSeparator, streams);
}

// What is still buffered goes out: a command whose results were not all
// written has failed, whatever it found.
int Finish(int status, Streams streams)
{
    if (status != exitOutputLost && !streams.out.flush())
        return TellOutputLost(streams.out, streams.err);
    return status;
}

} // namespace

std::variant<ParsedCommand, std::string> ParseCommandLine(const std::vector<std::string_view>& arguments)
{
    if (arguments.empty())
        return "il manque la commande : " + std::string(commandList);
    const auto command = std::ranges::find(commands, arguments.front(), &CommandRow::name);
    if (command == commands.end() && IsOption(arguments.front()))
        return UnknownOption(arguments.front());
    if (command == commands.end())
        return "la commande " + Quoted(arguments.front()) + " n'existe pas : " + std::string(commandList);
    ParsedCommand parsed;
    parsed.command = command->command;
    parsed.format = command->format;
    for (std::size_t index = 1; index < arguments.size(); ++index) {
        if (IsOption(arguments[index]) && !arguments[index].starts_with(optionPrefix)) {
            return UnknownOption(arguments[index]);
        } else if (!arguments[index].starts_with(optionPrefix)) {
            parsed.operands.push_back(arguments[index]);
        } else if (auto message = ParseOption(parsed, arguments, index)) {
            return *message;
        }
    }
    if (auto message = CheckOperands(parsed))
        return *message;
    return parsed;
}

int RunCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view decimalSeparator, Streams streams)
{
    if (Asks(arguments, "-h", "--help")) {
        streams.out << Usage();
        return Finish(exitComputed, streams);
    }
    if (Asks(arguments, "-v", "--version")) {
        streams.out << programName << ' ' << programVersion << '\n';
        return Finish(exitComputed, streams);
    }
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* message = std::get_if<std::string>(&parsed))
        return UsageError(streams.err, *message);
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    if (command.command == Command::Batch)
        return Finish(RunBatchCommand(command, streams), streams);
    if (command.command == Command::Offer)
        return Finish(RunOfferCommand(command, decimalSeparator, streams), streams);
    return Finish(RunLoanCommand(command, decimalSeparator, streams), streams);
}

} // namespace morvanel
