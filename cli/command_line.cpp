// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of morvanel-calcul: its commands and options, and what
// each command runs.
#include "cli/command_line.h"

#include "calc/amortisation.h"
#include "calc/number_writing.h"
#include "cli/batch.h"
#include "cli/capacity_report.h"
#include "cli/csv_fields.h"
#include "cli/diagnostics.h"
#include "cli/field_list.h"
#include "cli/file_streams.h"
#include "cli/loan_csv.h"
#include "cli/loan_report.h"
#include "cli/offer_check.h"
#include "cli/offer_report.h"
#include "cli/offer_terms.h"
#include "cli/quoted_text.h"
#include "cli/report_writer.h"
#include "cli/table_writer.h"
#include "cli/usable_processors.h"
#include "cli/usury_table.h"
#include "program_version.h"

#include "cli/text_width.h"
#include "cli/word_key.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <filesystem>

namespace morvanel {

namespace {

// The entries as bits, for the table of commands.
constexpr std::uint32_t Bit(Entry entry)
{
    return static_cast<std::uint32_t>(1U << EntryIndex(entry));
}
constexpr std::uint32_t costs
    = Bit(Entry::Fees) | Bit(Entry::Insurance) | Bit(Entry::InsuranceRate) | Bit(Entry::InsuranceOptional);
// What --assurance-facultative, which takes no value, gives its entry.
constexpr std::string_view optionalInsurance = "oui";
constexpr std::uint32_t capital = Bit(Entry::Capital);
constexpr std::uint32_t payment = Bit(Entry::Payment);
constexpr std::uint32_t duration = Bit(Entry::Duration) | Bit(Entry::Unit);
constexpr std::uint32_t rate = Bit(Entry::Rate);
constexpr std::uint32_t terms = Bit(Entry::Periodicity) | Bit(Entry::Deferral) | Bit(Entry::DeferralKind)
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
// it needs, its format and those it can be asked for, whether it takes
// --fenetre, --fils and --silencieux (--assurance-facultative goes with
// --assurance), and its help: what follows its name in the usage, and what it
// gives. tableau finds the rate or the instalment, whichever is not given, or
// with both the months, and needs --mensualite or --taux, and --duree unless
// both are given; lot finds what each line leaves out.
struct CommandRow {
    std::string_view name;
    Command command;
    std::optional<Unknown> unknown;
    std::uint32_t takes;
    std::uint32_t needs;
    OutputFormat format;
    std::uint8_t formats;
    bool window;
    bool threads;
    bool progress;
    std::string_view synopsis;
    std::string_view help;
};
constexpr std::array<CommandRow, 9> commands{{
    {"taux", Command::Rate, Unknown::Rate, capital | payment | duration | costs | terms,
        capital | payment | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, true, false, false,
        "--capital C --mensualite M --duree D [--fenetre]",
        "le taux des mensualités ; avec --fenetre, les chiffres de la fenêtre de Morvanel aussi"},
    {"mensualite", Command::Payment, Unknown::Payment, capital | rate | duration | costs | terms,
        capital | rate | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, false, false, false,
        "--capital C --taux T --duree D", "la mensualité au taux du contrat, et la dernière"},
    {"capital", Command::Capital, Unknown::Capital, payment | rate | duration | costs,
        payment | rate | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, false, false, false,
        "--mensualite M --taux T --duree D", "le plus grand capital que ces mensualités remboursent"},
    {"duree", Command::Duration, Unknown::Duration, capital | payment | rate | costs,
        capital | payment | rate, OutputFormat::Text, csvOrJson, false, false, false,
        "--capital C --mensualite M --taux T", "le nombre de mois, et la dernière mensualité"},
    {"tableau", Command::Table, {}, capital | payment | rate | duration | costs | terms, capital,
        OutputFormat::Text, csvOrJson, false, false, false,
        "--capital C (--mensualite M | --taux T) --duree D",
        "le tableau d'amortissement au centime, un mois par ligne : les mensualités données payées telles "
        "quelles, ou celle du taux du contrat ; avec --mensualite et --taux, et sans --duree, le tableau de "
        "cette mensualité au taux du contrat, sur les mois qu'elle met à rembourser le capital"},
    {"lot", Command::Batch, {}, 0, 0, OutputFormat::Csv, FormatBit(OutputFormat::Json), true, true, true,
        "[FICHIER] [--fenetre] [--fils N] [--colonnes LISTE] [--json] [--silencieux] [--champs LISTE]",
        "les chiffres de chaque emprunt d'un fichier CSV (ou de l'entrée standard), en CSV ou en JSON Lines"},
    {"offre", Command::Offer, {}, 0, 0, OutputFormat::Text, csvOrJson, false, false, false,
        "FICHIER [--tableau] [--csv | --json]",
        "les chiffres d'une offre de prêt écrite en TOML : ses prêts, ses frais, l'assurance de chaque "
        "emprunteur, le TAEG aux dates et le seuil de l'usure de sa date ; avec --tableau, le tableau de "
        "l'offre"},
    {"verifier", Command::Check, {}, 0, 0, OutputFormat::Text, 0, false, false, false,
        "FICHIER [--tableau-banque TABLEAU.csv] [--seuils SEUILS]",
        "chaque chiffre qu'annonce une offre écrite en TOML (sa table [annonce] : TAEG, TEG, taux de "
        "période, TAEA, coût total, montant total dû, échéances) contre le chiffre recalculé, « conforme », "
        "« écart inférieur à la décimale » ou « écart », et ce que la loi demande d'annoncer qui manque ; "
        "l'état de sortie est 1 dès qu'un chiffre n'est pas conforme ou qu'une mention manque"
        " ; avec --tableau-banque, le tableau d'une banque comparé ligne à ligne à celui de l'offre"},
    {"capacite", Command::Capacity, {},
        rate | duration | Bit(Entry::Fees) | Bit(Entry::Insurance) | Bit(Entry::InsuranceRate),
        rate | Bit(Entry::Duration), OutputFormat::Text, csvOrJson, false, false, false,
        "--revenus R [--charges X] --taux T --duree D [--assurance-taux A] [--frais F]",
        "le plus grand emprunt que permet la règle d'endettement (mensualité et assurance au plus 35 % des "
        "revenus, moins les autres charges ; au plus 25 ans) : la mensualité maximale, le capital, "
        "ses chiffres et le taux d'endettement ; l'état de sortie 1 quand la règle n'est pas tenue"},
}};
constexpr std::string_view commandList
    = "taux, mensualite, capital, duree, tableau, lot, offre, verifier ou capacite";

// The options that are not entries.
enum class Option {
    Entry,
    Format,
    Window,
    Table,
    Thresholds,
    Threads,
    Quiet,
    Fields,
    Columns,
    Output,
    Bom,
    Encoding,
    Income,
    Charges,
    BankTable,
    Help,
    Version
};

// Each option: its names (an entry's is its own), the value it takes, if
// any, and its help.
struct OptionRow {
    Option option;
    std::optional<Entry> entry;
    std::string_view names; // "-o, --sortie"
    std::string_view value;
    std::string_view help;
};
constexpr std::array<OptionRow, 33> options{{
    {Option::Entry, Entry::Capital, "", "C", "le capital emprunté"},
    {Option::Entry, Entry::Payment, "", "M", "le montant de chaque mensualité"},
    {Option::Entry, Entry::Duration, "", "D",
        "la durée de l'emprunt, dans l'unité de --unite ou suivie de la sienne (« 20 ans »)"},
    {Option::Entry, Entry::Unit, "", "U", "mois (par défaut) ou année (aussi : an, ans, années)"},
    {Option::Entry, Entry::Rate, "", "T", "le taux du contrat (taux débiteur), en % l'an"},
    {Option::Entry, Entry::Fees, "", "F", "les frais payés à la signature"},
    {Option::Entry, Entry::Insurance, "", "A", "l'assurance ajoutée à chaque mensualité"},
    {Option::Entry, Entry::InsuranceRate, "", "A", "l'assurance en % l'an du capital emprunté"},
    {Option::Entry, Entry::InsuranceOptional, "", "",
        "l'assurance n'est pas exigée : le TEG et le TAEG la laissent de côté, le TAEA la montre"},
    {Option::Entry, Entry::Periodicity, "", "P",
        "les échéances d'une offre (taux, mensualite, tableau) : mensuelle, trimestrielle, semestrielle ou "
        "annuelle"},
    {Option::Entry, Entry::Deferral, "", "N", "N mois de différé au début du prêt"},
    {Option::Entry, Entry::DeferralKind, "", "TYPE", "partiel (les intérêts payés, par défaut) ou total"},
    {Option::Entry, Entry::Disbursement, "", "DATE", "le déblocage des fonds : 2025-03-10 ou 10/03/2025"},
    {Option::Entry, Entry::FirstInstalment, "", "DATE", "la première échéance, par défaut une période après"},
    {Option::Entry, Entry::InsuranceBase, "", "BASE",
        "la base du taux d'assurance : initial (le capital emprunté, par défaut) ou restant (le capital "
        "restant dû)"},
    {Option::Entry, Entry::Coverage, "", "Q", "la quotité de l'assurance, en %"},
    {Option::Income, {}, "--revenus", "R", "les revenus nets du foyer, par mois (capacite)"},
    {Option::Charges, {}, "--charges", "X",
        "les mensualités des autres prêts du foyer, par mois (capacite ; 0 par défaut)"},
    {Option::Format, {}, "--csv", "", "écrire en CSV : « ; » entre les champs, virgule décimale"},
    {Option::Format, {}, "--json", "", "écrire en JSON : un objet, les nombres avec le point"},
    {Option::Window, {}, "--fenetre", "", "ajouter les chiffres de la recherche du taux de la fenêtre"},
    {Option::Table, {}, "--tableau", "", "ajouter le tableau de l'offre, une ligne par date (offre)"},
    {Option::Thresholds, {}, "--seuils", "FICHIER",
        "lire les seuils de l'usure dans FICHIER, une table du format de celle installée, plutôt que "
        "celle-ci (offre, lot, verifier)"},
    {Option::Threads, {}, "--fils", "N", "calculer sur N fils (lot ; par défaut, un par cœur)"},
    {Option::Quiet, {}, "--silencieux", "", "ne pas montrer l'avancement d'un long fichier (lot)"},
    {Option::Fields, {}, "--champs", "LISTE",
        "les seules colonnes du CSV ou du JSON, dans cet ordre, séparées par des virgules "
        "(taux_periode,taeg,cout_credit) : un chiffre qui n'est pas demandé n'est pas calculé"},
    {Option::Columns, {}, "--colonnes", "LISTE",
        "nommer les colonnes du fichier que lot ne reconnaît pas : capital=Montant,duree=Nb mois"},
    {Option::Output, {}, "-o, --sortie", "FICHIER", "écrire les résultats dans FICHIER"},
    {Option::Bom, {}, "--bom", "", "écrire en tête l'indicateur d'ordre des octets de l'UTF-8 (pour Excel)"},
    {Option::Encoding, {}, "--encodage", "NOM",
        "écrire en utf-8 (par défaut) ou en windows-1252 (pour les tableurs qui ne lisent que lui)"},
    {Option::BankTable, {}, "--tableau-banque", "FICHIER",
        "comparer ligne à ligne le tableau d'amortissement d'une banque, un CSV tel que l'exportent son site "
        "ou "
        "un tableur, à celui de l'offre, et dire ce qui explique l'écart des intérêts (verifier)"},
    {Option::Help, {}, "-h, --help", "", "afficher cette aide"},
    {Option::Version, {}, "-v, --version", "", "afficher la version et la licence"},
}};

constexpr std::size_t mostThreads = 1024;
constexpr std::string_view optionPrefix = "--";
constexpr std::string_view endOfOptions = "--";
constexpr std::string_view outputOption = "-o";

// The help's columns: options and commands, then what they do, wrapped to
// the width of a terminal.
constexpr std::size_t helpIndent = 19;
constexpr std::size_t helpWidth = 79;

constexpr std::string_view usageStart = "Utilisation : morvanel-calcul COMMANDE [OPTION...]";
constexpr std::string_view usageIntro
    = "Les chiffres exacts d'un emprunt remboursé par mensualités constantes : le taux de période, le taux "
      "nominal (12 fois ce taux), le taux actuariel, le coût des intérêts, le TEG et le TAEG de la loi, "
      "frais et assurance obligatoire compris, et avec les frais et l'assurance le coût du crédit, le TAEG "
      "hors assurance et le TAEA ; ou, au taux du contrat, la mensualité, le capital ou la durée.";
constexpr std::string_view usageNumbers
    = "Les montants s'écrivent comme dans la fenêtre (« 50 000 », « 480,50 » ou « 480.50 »), suivis au "
      "plus de « € » ou de « EUR », les taux suivis au plus de « % ». Les options peuvent précéder la "
      "commande, et « -- » finit les options.";
constexpr std::string_view usageStatus
    = "État de sortie : 0 quand tout est calculé, 1 quand un emprunt n'a pas de chiffres ou qu'une "
      "vérification échoue, 2 quand la ligne "
      "de commande ou le fichier ne peut pas être lu, 3 quand les résultats n'ont pas pu être écrits "
      "(disque plein, sortie fermée).";

// Where the next line may break: the first blank that French typography
// keeps with its neighbour, as before « : » or after « « », does not break.
std::size_t NextBreak(std::string_view text)
{
    constexpr std::string_view openQuote = "«";
    for (std::size_t at = text.find(' '); at != std::string_view::npos; at = text.find(' ', at + 1)) {
        const std::string_view next = text.substr(at + 1);
        const bool keptAfter = next.starts_with(':') || next.starts_with(';') || next.starts_with("»")
            || next.starts_with('!') || next.starts_with('?');
        if (!keptAfter && !text.substr(0, at).ends_with(openQuote))
            return at;
    }
    return text.size();
}

// The text wrapped at helpWidth, its first line starting at column, the
// others at indent.
std::string Wrapped(std::string_view text, std::size_t column, std::size_t indent)
{
    std::string wrapped;
    bool first = true;
    while (!text.empty()) {
        const std::string_view word = text.substr(0, NextBreak(text));
        if (!first && column + 1 + TextWidth(word) > helpWidth) {
            wrapped.append("\n").append(indent, ' ');
            column = indent;
        } else if (!first) {
            wrapped += ' ';
            ++column;
        }
        first = false;
        wrapped.append(word);
        column += TextWidth(word);
        text.remove_prefix(std::min(word.size() + 1, text.size()));
    }
    return wrapped + "\n";
}

// "  name   help", the help on the next line when the name reaches its
// column; a name too long for a line goes on the next, further in.
std::string HelpLine(std::string_view name, std::string_view help)
{
    std::string line = "  " + Wrapped(name, 2, 4);
    line.pop_back();
    const std::size_t width = TextWidth(line);
    if (line.find('\n') != std::string::npos || width + 2 > helpIndent)
        line.append("\n").append(helpIndent, ' ');
    else
        line.append(helpIndent - width, ' ');
    return line + Wrapped(help, helpIndent, helpIndent);
}

std::string OptionNames(const OptionRow& row)
{
    return row.entry ? OptionName(*row.entry) : std::string(row.names);
}

// The format that a row of --csv or --json chooses.
const FormatOption& FormatOf(const OptionRow& row)
{
    return *std::ranges::find(formatOptions, row.names, &FormatOption::name);
}

// Whether the command writes the figures of a loan, whose columns --champs
// chooses: lot, and the answers of taux, mensualite, capital and duree.
bool TakesFields(Command command)
{
    return command == Command::Rate || command == Command::Payment || command == Command::Capital
        || command == Command::Duration || command == Command::Batch;
}

// Whether the command takes the option.
bool Takes(const CommandRow& command, const OptionRow& row)
{
    switch (row.option) {
    case Option::Entry:
        return (command.takes & Bit(*row.entry)) != 0;
    case Option::Format:
        return (command.formats & FormatBit(FormatOf(row).format)) != 0;
    case Option::Window:
        return command.window;
    case Option::Table:
        return command.command == Command::Offer;
    case Option::Thresholds:
        return command.command == Command::Offer || command.command == Command::Batch
            || command.command == Command::Check;
    case Option::Threads:
        return command.threads;
    case Option::Quiet:
        return command.progress;
    case Option::Fields:
        return TakesFields(command.command);
    case Option::Columns:
        return command.command == Command::Batch;
    case Option::Income:
    case Option::Charges:
        return command.command == Command::Capacity;
    case Option::BankTable:
        return command.command == Command::Check;
    default:
        return true;
    }
}

std::string OptionLines(const CommandRow* command)
{
    std::string text = "\nOptions :\n";
    for (const OptionRow& row : options) {
        if (command && !Takes(*command, row))
            continue;
        const std::string names = OptionNames(row);
        text += HelpLine(row.value.empty() ? names : names + " " + std::string(row.value), row.help);
    }
    return text;
}

// The columns of an offer's terms, for the help: « periodicite, differe… ».
std::string TermColumnList()
{
    std::string list;
    for (const Entry entry : offerTermEntries)
        list += (list.empty() ? "" : ", ") + std::string(EntryName(entry));
    return list;
}

std::string Usage()
{
    std::string text = std::string(usageStart) + "\n\n" + Wrapped(usageIntro, 0, 0) + "\nCommandes :\n";
    for (const CommandRow& command : commands)
        text += HelpLine(std::string(command.name) + " " + std::string(command.synopsis), command.help);
    text += OptionLines(nullptr) + "\n" + Wrapped(usageNumbers, 0, 0);
    text += Wrapped("Le fichier de lot a l'en-tête " + HeaderText(requiredColumns) + ", et s'il y a lieu "
            + HeaderText(std::span(optionalColumns).first(6)) + ", les termes d'une offre ("
            + TermColumnList()
            + "), ou les noms qu'un export leur donne (« Capital emprunté », « Durée (mois) »…) ; la "
              "ligne qui donne le taux du contrat y trouve celle des trois valeurs qu'elle laisse vide.",
        0, 0);
    text += "\n" + Wrapped(usageStatus, 0, 0);
    text += "\nL'aide d'une commande : " + std::string(programName) + " COMMANDE --help\n";
    return text;
}

// The help of one command: its usage, what it gives and its options.
std::string CommandUsage(const CommandRow& command)
{
    std::string text = Wrapped("Utilisation : " + std::string(programName) + " " + std::string(command.name)
            + " " + std::string(command.synopsis) + " [OPTION...]",
        0, 14);
    std::string help = std::string(command.help) + ".";
    help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    text += "\n" + Wrapped(help, 0, 0) + OptionLines(&command);
    text += "\nL'aide de toutes les commandes : " + std::string(programName) + " --help\n";
    return text;
}

// As GNU programs write it: the name, the package and its version, the
// copyright and the licence.
std::string VersionText()
{
    return std::string(programName) + " (Morvanel) " + programVersion + "\n" + programNotice;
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

// The name of an option argument, without its value: "--capital" for
// "--capital=1", "-o" for "-ofichier"; no other short option takes a value.
std::string_view OptionNameOf(std::string_view argument)
{
    if (!argument.starts_with(optionPrefix))
        return argument.starts_with(outputOption) ? outputOption : argument;
    return argument.substr(0, argument.find('='));
}

// The row of an option by its name, whatever the case and accents of its
// words (« --durée », « --assurance_taux »).
const OptionRow* OptionRowOf(std::string_view name)
{
    std::string folded(name);
    if (name.starts_with(optionPrefix)) {
        folded = std::string(optionPrefix) + WordKey(name.substr(optionPrefix.size()));
        std::ranges::replace(folded, '_', '-');
    }
    for (const OptionRow& row : options) {
        const std::string names = OptionNames(row);
        for (std::size_t start = 0; start < names.size();) {
            const std::size_t end = std::min(names.find(", ", start), names.size());
            if (std::string_view(names).substr(start, end - start) == folded)
                return &row;
            start = end + 2;
        }
    }
    return nullptr;
}

// The command that an argument names, whatever its case and accents (« durée »).
const CommandRow* CommandNamed(std::string_view argument)
{
    const auto command = std::ranges::find(commands, WordKey(argument), &CommandRow::name);
    return command == commands.end() ? nullptr : &*command;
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

// Whether the argument is an option whose value is the next argument.
bool ValueFollows(std::string_view argument, const OptionRow& row)
{
    const std::string_view name = OptionNameOf(argument);
    return !row.value.empty() && name.size() == argument.size();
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

// The value of "--name=value" or "-ovalue", or the argument after the option.
std::optional<std::string_view> OptionValue(
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    const std::string_view argument = arguments[index];
    const std::string_view name = OptionNameOf(argument);
    if (name.size() < argument.size())
        return argument.substr(name.size() + (name.starts_with(optionPrefix) ? 1 : 0));
    if (index + 1 < arguments.size() && !arguments[index + 1].starts_with(optionPrefix))
        return arguments[++index];
    return {};
}

// Where the command is: the first argument that is neither an option nor an
// option's value, or the one after "--". Otherwise why there is none.
std::variant<std::size_t, std::string> FindCommand(const std::vector<std::string_view>& arguments)
{
    const std::string missing = "il manque la commande : " + std::string(commandList);
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string_view argument = arguments[index];
        if (argument == endOfOptions)
            return index + 1 < arguments.size() ? std::variant<std::size_t, std::string>(index + 1) : missing;
        if (!IsOption(argument))
            return index;
        const OptionRow* row = OptionRowOf(OptionNameOf(argument));
        if (!row)
            return UnknownOption(OptionNameOf(argument));
        if (ValueFollows(argument, *row) && index + 1 < arguments.size()
            && !arguments[index + 1].starts_with(optionPrefix))
            ++index;
    }
    return missing;
}

// --fenetre, --assurance-facultative or --bom, which take no value.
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

// The value of an option given once: --fils, --colonnes, --sortie or an entry's.
std::optional<std::string> ParseValue(std::optional<std::string_view>& value, std::string_view name,
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    if (value)
        return "l'option " + std::string(name) + " est donnée deux fois";
    value = OptionValue(arguments, index);
    if (!value)
        return "l'option " + std::string(name) + " attend une valeur";
    return {};
}

// --fils N: a whole number of threads, from 1.
std::optional<std::string> ParseThreads(ParsedCommand& parsed, std::string_view name,
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    if (!RowOf(parsed.command).threads)
        return DoesNotApply(name, parsed.command);
    if (parsed.threads)
        return "l'option " + std::string(name) + " est donnée deux fois";
    std::optional<std::string_view> value;
    if (auto message = ParseValue(value, name, arguments, index))
        return message;
    std::size_t threads = 0;
    const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), threads);
    if (error != std::errc() || end != value->data() + value->size() || threads < 1 || threads > mostThreads)
        return "la valeur " + Quoted(*value) + " de l'option " + std::string(name)
            + " n'est pas un nombre de fils : un entier de 1 à " + std::to_string(mostThreads);
    parsed.threads = threads;
    return {};
}

// --champs LISTE: the names of the figures, separated by commas.
std::optional<std::string> ParseFields(ParsedCommand& parsed, std::string_view name,
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    if (!TakesFields(parsed.command))
        return DoesNotApply(name, parsed.command);
    if (parsed.fields)
        return "l'option " + std::string(name) + " est donnée deux fois";
    std::optional<std::string_view> value;
    if (auto message = ParseValue(value, name, arguments, index))
        return message;
    auto read = ReadFieldList(*value, FigureKeys());
    if (const auto* message = std::get_if<std::string>(&read))
        return "l'option " + std::string(name) + " : " + *message;
    parsed.fields = std::get<std::vector<std::size_t>>(std::move(read));
    return {};
}

// --colonnes capital=Montant,duree=Nb mois, for lot.
std::optional<std::string> ParseColumns(ParsedCommand& parsed, std::string_view name,
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    if (parsed.command != Command::Batch)
        return DoesNotApply(name, parsed.command);
    if (auto message = ParseValue(parsed.columns, name, arguments, index))
        return message;
    auto named = ReadNamedColumns(*parsed.columns);
    if (const auto* message = std::get_if<std::string>(&named))
        return *message;
    parsed.named = std::get<NamedColumns>(std::move(named));
    return {};
}

// The encodings of --encodage, as their names fold.
struct EncodingName {
    std::string_view key;
    OutputEncoding encoding;
};
constexpr std::array<EncodingName, 5> encodingNames{{
    {"utf_8", OutputEncoding::Utf8},
    {"utf8", OutputEncoding::Utf8},
    {"windows_1252", OutputEncoding::Windows1252},
    {"cp1252", OutputEncoding::Windows1252},
    {"ansi", OutputEncoding::Windows1252},
}};

std::optional<std::string> ParseEncoding(ParsedCommand& parsed, std::string_view name,
    const std::vector<std::string_view>& arguments, std::size_t& index)
{
    std::optional<std::string_view> value;
    if (parsed.encodingGiven)
        return "l'option " + std::string(name) + " est donnée deux fois";
    if (auto message = ParseValue(value, name, arguments, index))
        return message;
    const auto known = std::ranges::find(encodingNames, WordKey(*value), &EncodingName::key);
    if (known == encodingNames.end())
        return "la valeur " + Quoted(*value) + " de l'option " + std::string(name)
            + " n'est pas un encodage : utf-8 ou windows-1252";
    parsed.encoding = known->encoding;
    parsed.encodingGiven = true;
    return {};
}

// One option argument, and the value that may follow it.
std::optional<std::string> ParseOption(
    ParsedCommand& parsed, const std::vector<std::string_view>& arguments, std::size_t& index)
{
    const std::string_view argument = arguments[index];
    const std::string_view name = OptionNameOf(argument);
    const bool hasValue = name.size() < argument.size();
    const OptionRow* row = OptionRowOf(name);
    if (!row)
        return UnknownOption(name);
    const CommandRow& rules = RowOf(parsed.command);
    switch (row->option) {
    case Option::Format:
        return ParseFormat(parsed, FormatOf(*row), hasValue, rules);
    case Option::Window:
        return ParseFlag(parsed, name, hasValue, rules.window, parsed.window);
    case Option::Table:
        return ParseFlag(parsed, name, hasValue, parsed.command == Command::Offer, parsed.table);
    case Option::Thresholds:
        if (!Takes(rules, *row))
            return DoesNotApply(name, parsed.command);
        return ParseValue(parsed.thresholds, name, arguments, index);
    case Option::Threads:
        return ParseThreads(parsed, name, arguments, index);
    case Option::Quiet:
        return ParseFlag(parsed, name, hasValue, rules.progress, parsed.quiet);
    case Option::Fields:
        return ParseFields(parsed, name, arguments, index);
    case Option::Columns:
        return ParseColumns(parsed, name, arguments, index);
    case Option::Output:
        return ParseValue(parsed.output, name, arguments, index);
    case Option::Bom:
        return ParseFlag(parsed, name, hasValue, true, parsed.byteOrderMark);
    case Option::Encoding:
        return ParseEncoding(parsed, name, arguments, index);
    case Option::Income:
    case Option::Charges:
        if (parsed.command != Command::Capacity)
            return DoesNotApply(name, parsed.command);
        return ParseValue(
            row->option == Option::Income ? parsed.income : parsed.charges, name, arguments, index);
    case Option::BankTable:
        if (!Takes(rules, *row))
            return DoesNotApply(name, parsed.command);
        return ParseValue(parsed.bankTable, name, arguments, index);
    case Option::Help:
    case Option::Version:
        return {};
    case Option::Entry:
        break;
    }
    if (!Takes(rules, *row))
        return DoesNotApply(name, parsed.command);
    auto& value = parsed.entries[EntryIndex(*row->entry)];
    if (!row->value.empty())
        return ParseValue(value, name, arguments, index);
    // --assurance-facultative, which takes no value.
    if (hasValue)
        return "l'option " + std::string(name) + " ne prend pas de valeur";
    value = optionalInsurance;
    return {};
}

std::optional<std::string> CheckOperands(const ParsedCommand& parsed)
{
    const CommandRow& rules = RowOf(parsed.command);
    if (parsed.fields && parsed.format == OutputFormat::Text)
        return "l'option --champs va avec --csv ou --json";
    if (parsed.command == Command::Batch) {
        if (parsed.operands.size() > 1)
            return "la commande lot prend au plus un fichier";
        return {};
    }
    if (parsed.command == Command::Offer || parsed.command == Command::Check) {
        if (parsed.operands.size() != 1)
            return "la commande " + std::string(rules.name) + " prend un fichier, et un seul";
        return {};
    }
    if (!parsed.operands.empty())
        return "argument inattendu " + Quoted(parsed.operands.front()) + ".";
    if (parsed.command == Command::Capacity && !parsed.income)
        return std::string("il manque l'option --revenus à la commande capacite");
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

// The usury thresholds of --seuils, or the installed ones. A table given that
// cannot be read ends the command, whose status it gives; the installed one
// missing leaves usury unjudged, which the command says.
std::optional<int> LoadThresholds(
    const ParsedCommand& parsed, UsuryTableReading& thresholds, std::ostream& err)
{
    thresholds = LoadUsuryTable(parsed.thresholds);
    if (thresholds.table || !parsed.thresholds)
        return {};
    Tell(err, thresholds.error);
    return exitUnusable;
}

int RunBatchCommand(const ParsedCommand& parsed, Streams streams)
{
    BatchOptions options;
    options.window = parsed.window;
    options.threads = parsed.threads.value_or(UsableProcessors());
    options.fields = parsed.fields.value_or(std::vector<std::size_t>{});
    options.named = parsed.named;
    options.format = parsed.format;
    UsuryTableReading thresholds;
    if (const auto status = LoadThresholds(parsed, thresholds, streams.err))
        return *status;
    options.thresholds = thresholds.table ? &*thresholds.table : nullptr;
    options.thresholdsError = thresholds.error;
    // Progress on a terminal only, through a file whose size is known, and
    // not over rows that go to the same screen, whatever their encoding.
    const std::streambuf* rowsBuffer = streams.out.rdbuf();
    if (const auto* encoded = dynamic_cast<const EncodedBuffer*>(rowsBuffer))
        rowsBuffer = &encoded->Target();
    const auto* errors = dynamic_cast<const FileBuffer*>(streams.err.rdbuf());
    const auto* rows = dynamic_cast<const FileBuffer*>(rowsBuffer);
    const bool progress = !parsed.quiet && errors && errors->IsTerminal() && !(rows && rows->IsTerminal());
    const auto sizeOf = [progress](const std::istream& in) {
        const auto* file = dynamic_cast<const FileBuffer*>(in.rdbuf());
        return progress && file ? file->RegularFileSize() : 0;
    };
    if (parsed.operands.empty() || parsed.operands.front() == "-") {
        options.progressBytes = sizeOf(streams.in);
        return RunBatch(streams.in, streams.out, streams.err, options);
    }
    const std::string path(parsed.operands.front());
    options.inputName = "le fichier " + Quoted(path);
    InputFile file = OpenInputFile(path);
    if (!file.buffer)
        return TellInputLost(streams.err, options.inputName, file.error);
    std::istream in(file.buffer.get());
    options.progressBytes = sizeOf(in);
    return RunBatch(in, streams.out, streams.err, options);
}

// The figures of the loan's question in the command's format; the window's
// note, when it has one, on the standard error.
int RunAnswer(const Loan& loan, const LoanQuestion& question, const ParsedCommand& command,
    std::string_view decimalSeparator, Streams streams)
{
    FigureColumns columns = ReportColumns(loan, question.unknown, command.window);
    columns.asked = command.fields.value_or(std::vector<std::size_t>{});
    const LoanReport report
        = ReportLoan(question, columns.NeedCosts(), columns.NeedWindow(), decimalSeparator);
    const std::string failure = MessageOnOneLine(report.failure);
    streams.out << ReportOutput(
        command.format, columns, ReportSource(loan, report, question.unknown), failure, decimalSeparator);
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
            + MessageCents(ToCents(a.payment).value_or(0), decimalSeparator) + " rembourse le capital en "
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

// Runs run(in, name) on the offer's file named, or on the standard input for "-".
template <typename Run> int WithOfferFile(const ParsedCommand& parsed, Streams streams, const Run& run)
{
    const std::string path(parsed.operands.front());
    if (path == "-")
        return run(streams.in, "entrée standard");
    InputFile file = OpenInputFile(path);
    if (!file.buffer)
        return TellInputLost(streams.err, "le fichier " + Quoted(path), file.error);
    std::istream in(file.buffer.get());
    return run(in, path);
}

// The figures of the offer of the file named, or of the standard input for "-".
int RunOfferCommand(const ParsedCommand& parsed, std::string_view decimalSeparator, Streams streams)
{
    OfferOptions options;
    options.table = parsed.table;
    options.format = parsed.format;
    // Without the installed table of usury thresholds, the figures all the same.
    UsuryTableReading thresholds;
    if (const auto status = LoadThresholds(parsed, thresholds, streams.err))
        return *status;
    if (!thresholds.table)
        Tell(streams.err, thresholds.error + " ; l'usure n'est pas jugée");
    options.thresholds = thresholds.table ? &*thresholds.table : nullptr;
    return WithOfferFile(parsed, streams, [&](std::istream& in, std::string_view name) {
        return RunOffer(in, name, options, decimalSeparator, streams.out, streams.err);
    });
}

// The checks of the offer of the file named, or of the standard input for "-".
int RunCheckCommand(const ParsedCommand& parsed, std::string_view decimalSeparator, Streams streams)
{
    CheckOptions options;
    options.decimalSeparator = decimalSeparator;
    options.thresholds = parsed.thresholds;
    options.bankTable = parsed.bankTable;
    return WithOfferFile(parsed, streams, [&](std::istream& in, std::string_view name) {
        return RunCheck(in, name, options, streams.out, streams.err);
    });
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

// The largest loan that the household's income allows under the debt-ratio rule.
int RunCapacityCommand(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    const auto read = ReadLoan(command.entries);
    if (const auto* error = std::get_if<EntryError>(&read))
        return UsageError(streams.err, EntryErrorText(*error, EntrySource::Option));
    const auto household = ReadHousehold({command.income, command.charges});
    if (const auto* message = std::get_if<std::string>(&household))
        return UsageError(streams.err, *message);
    const Loan& loan = std::get<Loan>(read);
    const auto question = CapacityQuestion(loan);
    if (const auto* message = std::get_if<std::string>(&question))
        return UsageError(streams.err, *message);
    for (const std::string& note : loan.notes)
        Tell(streams.err, note);
    for (const std::string& note : std::get<Household>(household).notes)
        Tell(streams.err, note);
    return RunCapacity(loan, std::get<LoanQuestion>(question), std::get<Household>(household), command.format,
        decimalSeparator, streams.out, streams.err);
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

int RunCommand(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    if (command.command == Command::Batch)
        return Finish(RunBatchCommand(command, streams), streams);
    if (command.command == Command::Offer)
        return Finish(RunOfferCommand(command, decimalSeparator, streams), streams);
    if (command.command == Command::Check)
        return Finish(RunCheckCommand(command, decimalSeparator, streams), streams);
    if (command.command == Command::Capacity)
        return Finish(RunCapacityCommand(command, decimalSeparator, streams), streams);
    return Finish(RunLoanCommand(command, decimalSeparator, streams), streams);
}

// The command, its results written in the encoding asked for.
int RunParsed(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    if (!command.byteOrderMark && command.encoding == OutputEncoding::Utf8)
        return RunCommand(command, decimalSeparator, streams);
    EncodedBuffer buffer(*streams.out.rdbuf(), command.encoding, command.byteOrderMark);
    std::ostream out(&buffer);
    return RunCommand(command, decimalSeparator, {streams.in, out, streams.err});
}

// Whether two paths name one file: the output of lot must not empty its input.
bool SameFile(const std::string& one, std::string_view other)
{
    std::error_code error;
    return other != "-" && std::filesystem::equivalent(one, std::string(other), error);
}

// The command with its results written to the file of -o, which is closed
// before its status is known.
int RunToFile(const ParsedCommand& command, std::string_view decimalSeparator, Streams streams)
{
    const std::string path(*command.output);
    if (command.command == Command::Batch && !command.operands.empty()
        && SameFile(path, command.operands.front()))
        return UsageError(streams.err, "le fichier de sortie " + Quoted(path) + " est le fichier lu");
    if (command.bankTable && SameFile(path, *command.bankTable))
        return UsageError(
            streams.err, "le fichier de sortie " + Quoted(path) + " est le tableau de la banque");
    OutputFile file = OpenOutputFile(path);
    if (!file.buffer) {
        Tell(streams.err,
            "impossible d'écrire dans le fichier " + Quoted(path) + " : " + FailureReason(file.error));
        return exitOutputLost;
    }
    std::ostream out(file.buffer.get());
    const int status = RunParsed(command, decimalSeparator, {streams.in, out, streams.err});
    if (!file.buffer->Close() && status != exitOutputLost)
        return TellOutputLost(out, streams.err);
    return status;
}

} // namespace

std::variant<ParsedCommand, std::string> ParseCommandLine(const std::vector<std::string_view>& arguments)
{
    const auto found = FindCommand(arguments);
    if (const auto* message = std::get_if<std::string>(&found))
        return *message;
    const std::size_t commandIndex = std::get<std::size_t>(found);
    const CommandRow* command = CommandNamed(arguments[commandIndex]);
    if (!command)
        return "la commande " + Quoted(arguments[commandIndex])
            + " n'existe pas : " + std::string(commandList);
    ParsedCommand parsed;
    parsed.command = command->command;
    parsed.format = command->format;
    bool optionsEnded = false;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        if (index == commandIndex)
            continue;
        if (!optionsEnded && arguments[index] == endOfOptions)
            optionsEnded = true;
        else if (optionsEnded || !IsOption(arguments[index]))
            parsed.operands.push_back(arguments[index]);
        else if (auto message = ParseOption(parsed, arguments, index))
            return *message;
    }
    if (auto message = CheckOperands(parsed))
        return *message;
    if (parsed.byteOrderMark && parsed.encoding != OutputEncoding::Utf8)
        return std::string("l'option --bom ne va qu'avec l'UTF-8, pas avec --encodage windows-1252");
    return parsed;
}

int RunCommandLine(
    const std::vector<std::string_view>& arguments, std::string_view decimalSeparator, Streams streams)
{
    const auto options = std::ranges::find(arguments, endOfOptions);
    const std::vector<std::string_view> beforeEnd(arguments.begin(), options);
    if (Asks(beforeEnd, "-h", "--help")) {
        const auto found = FindCommand(beforeEnd);
        const auto* index = std::get_if<std::size_t>(&found);
        const CommandRow* command = index ? CommandNamed(beforeEnd[*index]) : nullptr;
        streams.out << (command ? CommandUsage(*command) : Usage());
        return Finish(exitComputed, streams);
    }
    if (Asks(beforeEnd, "-v", "--version")) {
        streams.out << VersionText();
        return Finish(exitComputed, streams);
    }
    const auto parsed = ParseCommandLine(arguments);
    if (const auto* message = std::get_if<std::string>(&parsed))
        return UsageError(streams.err, *message);
    const ParsedCommand& command = std::get<ParsedCommand>(parsed);
    // « -o - » is the standard output, as for the file of lot.
    if (command.output && *command.output != "-")
        return RunToFile(command, decimalSeparator, streams);
    return RunParsed(command, decimalSeparator, streams);
}

} // namespace morvanel
