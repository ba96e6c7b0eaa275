// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvanel-calcul: its commands and options, and what
// each command runs.
#include "cli/command_line.h"

#include "calc/amortisation.h"
#include "calc/number_writing.h"
#include "cli/batch.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/quoted_text.h"
#include "cli/report_writer.h"
#include "cli/table_writer.h"
#include "program_version.h"

#include <algorithm>

namespace morvanel {

namespace {

struct CommandName {
    std::string_view name;
    Command command;
};
constexpr std::array<CommandName, 3> commandNames{{
    {"taux", Command::Rate},
    {"tableau", Command::Table},
    {"lot", Command::Batch},
}};

// The options of the loan's entries: "--" and the entry's name, and the
// commands that take them; --csv is the one option without a value.
struct EntryOption {
    Entry entry;
    bool table; // taux takes every option, tableau these, lot none
};
constexpr std::array<EntryOption, 6> entryOptions{{
    {Entry::Capital, true},
    {Entry::Payment, true},
    {Entry::Duration, true},
    {Entry::Unit, true},
    {Entry::Fees, false},
    {Entry::Insurance, false},
}};
constexpr std::array requiredEntries{Entry::Capital, Entry::Payment, Entry::Duration};
constexpr std::string_view csvOption = "--csv";
constexpr std::string_view optionPrefix = "--";

constexpr std::string_view usage = R"(Usage : morvanel-calcul COMMANDE [OPTION...]

Le taux d'un emprunt remboursé par mensualités constantes : les résultats de
la fenêtre de Morvanel (Taux Effectif Global à 12 fois le taux mensuel), le
taux de période exact, le TAEG, et avec les frais et l'assurance le TAEG
global et le TAEA.

Commandes :
  taux --capital C --mensualite M --duree D [--unite U] [--frais F]
       [--assurance A] [--csv]
                   les résultats de l'emprunt
  tableau --capital C --mensualite M --duree D [--unite U] [--csv]
                   le tableau d'amortissement, un mois par ligne
  lot [FICHIER]    les résultats de chaque emprunt d'un fichier CSV (ou de
                   l'entrée standard), en CSV

Options :
  --capital C      le capital emprunté
  --mensualite M   le montant de chaque mensualité
  --duree D        la durée de l'emprunt, dans l'unité de --unite
  --unite U        mois (par défaut) ou année (aussi : annee)
  --frais F        les frais payés à la signature (taux seulement)
  --assurance A    l'assurance ajoutée à chaque mensualité (taux seulement)
  --csv            écrire en CSV : « ; » entre les champs, virgule décimale
  -h, --help       afficher cette aide
  -v, --version    afficher la version

Les montants s'écrivent comme dans la fenêtre (« 50 000 », « 480,50 » ou
« 480.50 »), suivis au plus de « € » ou de « EUR ». Le fichier de lot a
l'en-tête )";
constexpr std::string_view usageEnd = R"(

État de sortie : 0 quand tout est calculé, 1 quand un emprunt n'a pas de
taux, 2 quand la ligne de commande ou le fichier ne peut pas être lu, 3 quand
les résultats n'ont pas pu être écrits (disque plein, sortie fermée).
)";

std::string Usage()
{
    return std::string(usage) + HeaderText(requiredColumns) + ", et s'il y a lieu "
        + HeaderText(optionalColumns) + "." + std::string(usageEnd);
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

std::string OptionName(Entry entry)
{
    return std::string(optionPrefix) + std::string(EntryName(entry));
}

std::string_view CommandText(Command command)
{
    return std::ranges::find(commandNames, command, &CommandName::command)->name;
}

bool Takes(Command command, const EntryOption& option)
{
    return command == Command::Rate || (command == Command::Table && option.table);
}

// One "--name" or "--name=value" argument, and the value that may follow it.
std::optional<std::string> ParseOption(
    ParsedCommand& parsed, const std::vector<std::string_view>& arguments, std::size_t& index)
{
    const std::string_view argument = arguments[index];
    const std::size_t equals = argument.find('=');
    const std::string_view name = argument.substr(0, equals);
    const std::string_view commandText = CommandText(parsed.command);
    if (name == csvOption) {
        if (parsed.command == Command::Batch)
            return "l'option --csv ne s'applique pas à la commande lot, qui écrit toujours en CSV";
        if (equals != std::string_view::npos)
            return "l'option --csv ne prend pas de valeur";
        parsed.csv = true;
        return {};
    }
    const auto option = std::ranges::find_if(
        entryOptions, [name](const EntryOption& o) { return OptionName(o.entry) == name; });
    if (option == entryOptions.end())
        return UnknownOption(name);
    if (!Takes(parsed.command, *option))
        return "l'option " + std::string(name) + " ne s'applique pas à la commande "
            + std::string(commandText);
    auto& value = parsed.entries[EntryIndex(option->entry)];
    if (value)
        return "l'option " + std::string(name) + " est donnée deux fois";
    if (equals != std::string_view::npos) {
        value = argument.substr(equals + 1);
    } else if (index + 1 < arguments.size() && !arguments[index + 1].starts_with(optionPrefix)) {
        value = arguments[++index];
    } else {
        return "l'option " + std::string(name) + " attend une valeur";
    }
    return {};
}

std::optional<std::string> CheckOperands(const ParsedCommand& parsed)
{
    if (parsed.command == Command::Batch) {
        if (parsed.operands.size() > 1)
            return "la commande lot prend au plus un fichier";
        return {};
    }
    if (!parsed.operands.empty())
        return "argument inattendu " + Quoted(parsed.operands.front()) + ".";
    for (const Entry entry : requiredEntries) {
        if (!parsed.entries[EntryIndex(entry)])
            return "il manque l'option " + OptionName(entry) + " à la commande "
                + std::string(CommandText(parsed.command));
    }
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
    if (parsed.operands.empty() || parsed.operands.front() == "-")
        return RunBatch(streams.in, streams.out, streams.err);
    const std::string path(parsed.operands.front());
    const InputName name{"le fichier " + Quoted(path)};
    InputFile file = OpenInputFile(path);
    if (!file.buffer) {
        Tell(streams.err, "impossible de lire " + name.text + " : " + FailureReason(file.error));
        return exitUnusable;
    }
    std::istream in(file.buffer.get());
    return RunBatch(in, streams.out, streams.err, name);
}

int RunRate(const Loan& loan, bool withCosts, bool csv, std::string_view decimalSeparator, Streams streams)
{
    const LoanReport report = ReportLoan(loan, withCosts);
    if (csv)
        streams.out << CsvHeader(withCosts) << '\n' << CsvRow(loan, report, withCosts) << '\n';
    if (!report.failure.empty()) {
        if (!streams.out.flush())
            return TellOutputLost(streams.out, streams.err);
        Tell(streams.err, MessageOnOneLine(report.failure));
        return exitNoFigures;
    }
    if (!csv)
        streams.out << ReportText(loan, report, withCosts, decimalSeparator);
    return exitComputed;
}

int RunTable(const Loan& loan, bool csv, std::string_view decimalSeparator, Streams streams)
{
    const LoanReport report = ReportLoan(loan, false);
    if (!report.failure.empty()) {
        Tell(streams.err, MessageOnOneLine(report.failure));
        return exitNoFigures;
    }
    const std::optional<std::int64_t> months = WholeMonths(loan.figures.months);
    if (!months) {
        Tell(streams.err,
            "La durée de " + ShortestText(loan.figures.months, decimalSeparator)
                + " mois n'est pas un nombre entier de mois : le tableau d'amortissement ne peut pas être "
                  "dressé. "
                  "Saisissez une durée en mois entiers.");
        return exitNoFigures;
    }
    ScheduleTerms terms;
    terms.capital = ToCents(loan.figures.capital).value_or(0);
    terms.payment = ToCents(loan.figures.payment).value_or(0);
    terms.months = *months;
    terms.monthlyRate = report.monthlyRate;
    const ScheduleStatus status = csv ? WriteAmortisationCsv(streams.out, terms)
                                      : WriteAmortisationText(streams.out, terms, decimalSeparator);
    if (status != ScheduleStatus::Drawn) {
        Tell(streams.err,
            "Le tableau d'amortissement ne peut pas être dressé au centime pour ces montants et cette durée. "
            "Saisissez un capital et une mensualité d'au moins un centime, et une durée d'au plus "
                + NumberText(static_cast<double>(maxLoanMonths)) + " mois.");
        return exitNoFigures;
    }
    return exitComputed;
}

int RunLoanCommand(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    const auto& entries = command.entries;
    const auto text = [&entries](Entry entry) { return entries[EntryIndex(entry)]; };
    const auto read = ReadLoan({*text(Entry::Capital), *text(Entry::Payment), *text(Entry::Duration),
        text(Entry::Unit), text(Entry::Fees), text(Entry::Insurance)});
    if (const auto* error = std::get_if<EntryError>(&read))
        return UsageError(streams.err, EntryErrorText(*error, EntrySource::Option));
    const Loan& loan = std::get<Loan>(read);
    if (command.command == Command::Rate)
        return RunRate(
            loan, text(Entry::Fees) || text(Entry::Insurance), command.csv, decimalSeparator, streams);
    return RunTable(loan, command.csv, decimalSeparator, streams);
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
        return std::string("il manque la commande : taux, tableau ou lot");
    const auto command = std::ranges::find(commandNames, arguments.front(), &CommandName::name);
    if (command == commandNames.end() && IsOption(arguments.front()))
        return UnknownOption(arguments.front());
    if (command == commandNames.end())
        return "la commande " + Quoted(arguments.front()) + " n'existe pas : taux, tableau ou lot";
    ParsedCommand parsed;
    parsed.command = command->command;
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
    return Finish(RunLoanCommand(command, decimalSeparator, streams), streams);
}

} // namespace morvanel
