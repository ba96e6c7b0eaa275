// SPDX-License-Identifier: GPL-3.0-or-later
// The built program, run in a child process with a chosen environment and
// standard input: what it writes on each stream and its exit status.
#include "program_version.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

struct Outcome {
    int status; // the exit status, or -1 when a signal ended the program
    int signal; // the signal that ended it, or 0
    std::string out;
    std::string err;
    long peakKilobytes = 0;         // the most memory it held (its maximum resident set)
    bool answeredWhileOpen = false; // its output had openUntilLines lines before its input closed
};

// Where the program's standard output goes.
enum class Output {
    Pipe,       // a pipe read to its end
    EarlyClose, // a pipe closed once the first bytes came, as `| head -1` does
    Full,       // /dev/full: every write fails, as on a full disk
    Closed,     // no standard output at all, as with >&-
};

struct Run {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string input;
    Output output = Output::Pipe;
    bool ignoreBrokenPipe = false;  // SIGPIPE ignored, as under many job runners
    bool errorsToFullDisk = false;  // the standard error on /dev/full
    bool outputsDiscarded = false;  // both outputs on /dev/null
    long addressSpaceKilobytes = 0; // the memory it may map, as ulimit -v sets it; 0 for no limit
    // The input kept open, once written, until the output has this many
    // lines, or for 20 seconds at most, as a pipe that more may follow.
    std::size_t openUntilLines = 0;
    std::string program = PROGRAM_PATH; // or a copy of it elsewhere
};

// Runs the program, writes the input to its standard input and reads its
// outputs until they close, without letting a full pipe block either side.
Outcome RunProgram(const Run& run)
{
    std::array<int, 2> in{}, out{}, err{};
    if (pipe(in.data()) != 0 || pipe(out.data()) != 0 || pipe(err.data()) != 0)
        return {-1, 0, {}, "pipe"};
    const int full = run.output == Output::Full || run.errorsToFullDisk ? open("/dev/full", O_WRONLY)
        : run.outputsDiscarded                                          ? open("/dev/null", O_WRONLY)
                                                                        : -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    if (run.output == Output::Full)
        posix_spawn_file_actions_adddup2(&actions, full, 1);
    else if (run.output == Output::Closed)
        posix_spawn_file_actions_addclose(&actions, 1);
    else
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    if (run.outputsDiscarded)
        posix_spawn_file_actions_adddup2(&actions, full, 1);
    posix_spawn_file_actions_adddup2(
        &actions, run.errorsToFullDisk || run.outputsDiscarded ? full : err[1], 2);
    for (const int fd : {in[0], in[1], out[0], out[1], err[0], err[1], full}) {
        if (fd >= 0)
            posix_spawn_file_actions_addclose(&actions, fd);
    }
    // The child takes SIGPIPE's disposition from here: ignored, or the default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, run.ignoreBrokenPipe ? 0 : POSIX_SPAWN_SETSIGDEF);
    struct sigaction previous { };
    struct sigaction ignore { };
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);

    // A limit of memory is the shell's to set, just before it becomes the program.
    std::vector<std::string> argv{run.program};
    if (run.addressSpaceKilobytes > 0)
        argv = {"/bin/sh", "-c",
            "ulimit -v " + std::to_string(run.addressSpaceKilobytes) + " && exec \"$0\" \"$@\"", run.program};
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argp, envp;
    for (std::string& a : argv)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    std::vector<std::string> env = run.environment;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t child = 0;
    const int spawned
        = posix_spawn(&child, argv.front().c_str(), &actions, &attributes, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    for (const int fd : {in[0], out[1], err[1], full}) {
        if (fd >= 0)
            close(fd);
    }
    if (spawned != 0) {
        sigaction(SIGPIPE, &previous, nullptr);
        return {-1, 0, {}, "posix_spawn"};
    }

    Outcome outcome{};
    std::size_t written = 0;
    if (run.input.empty())
        close(in[1]);
    std::array<pollfd, 3> fds{
        {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {run.input.empty() ? -1 : in[1], POLLOUT, 0}}};
    std::array<std::string*, 2> sinks{&outcome.out, &outcome.err};
    bool held = false; // the input written, kept open
    while (fds[0].fd >= 0 || fds[1].fd >= 0) {
        const bool waited = poll(fds.data(), fds.size(), held ? 20'000 : -1) == 0;
        if (fds[2].fd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
            // No more than a pipe takes at once, so that the write never blocks.
            const std::size_t size = std::min<std::size_t>(run.input.size() - written, PIPE_BUF);
            const ssize_t n = write(in[1], run.input.data() + written, size);
            written += n > 0 ? static_cast<std::size_t>(n) : 0;
            if (n <= 0 || written == run.input.size()) {
                held = n > 0 && run.openUntilLines > 0;
                if (!held)
                    close(in[1]);
                fds[2].fd = -1;
            }
        }
        for (std::size_t i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP)))
                continue;
            std::array<char, 4096> buffer{};
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0)
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            if (n <= 0 || (i == 0 && run.output == Output::EarlyClose)) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        if (held
            && (waited || std::ranges::count(outcome.out, '\n') >= static_cast<long>(run.openUntilLines))) {
            outcome.answeredWhileOpen = !waited;
            close(in[1]);
            held = false;
        }
    }
    if (fds[2].fd >= 0 || held)
        close(in[1]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    outcome.peakKilobytes = usage.ru_maxrss;
    sigaction(SIGPIPE, &previous, nullptr);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return outcome;
}

Outcome RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
    const std::string& input)
{
    return RunProgram({arguments, environment, input});
}

// The sanitizers' settings pass to the program, so that it runs under them as
// the tests do.
std::vector<std::string> Environment(std::vector<std::string> variables)
{
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name))
            variables.push_back(std::string(name) + "=" + value);
    }
    return variables;
}

struct RunCase {
    const char* name;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string input;
    int status;
    std::string out; // the start of what the program writes on its standard output
    std::string err; // the start of what it writes on its standard error
};

class Runs : public testing::TestWithParam<RunCase> { };

TEST_P(Runs, WriteAndExitAsDocumented)
{
    const RunCase& c = GetParam();
    const Outcome outcome = RunProgram(c.arguments, Environment(c.environment), c.input);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_TRUE(outcome.out.starts_with(c.out)) << outcome.out;
    EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
    if (c.err.empty()) {
        EXPECT_EQ(outcome.err, "");
    }
}

const std::vector<std::string> startLoan{
    "taux", "--capital", "50 000", "--mensualite", "480", "--duree", "120"};
const std::string startFrench = "Taux de période   : 0,239858 % par mois\n";
const std::string startPoint = "Taux de période   : 0.239858 % par mois\n";
const std::string batchFigures
    = "capital;mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_interets;interets_pourcent";
const std::string batchHeader = batchFigures + ";teg;taeg;erreur\n";

INSTANTIATE_TEST_SUITE_P(CommandLines, Runs,
    testing::Values(RunCase{"Help", {"--help"}, {}, "", 0, "Utilisation : morvanel-calcul", ""},
        RunCase{"Version", {"--version"}, {}, "", 0,
            std::string("morvanel-calcul (Morvanel) ") + programVersion + "\n" + programNotice, ""},
        RunCase{"DurationInYears", {"mensualite", "--capital", "10000", "--taux", "5", "--duree", "1 an"}, {},
            "", 0, "Mensualité          : 856,07\n", ""},
        RunCase{"UnlikelyRate", {"mensualite", "--capital", "10000", "--taux", "0,05", "--duree", "12"}, {},
            "", 0, "Mensualité ",
            "morvanel-calcul : le taux « 0,05 » se lit 0,05 % l'an, moins de 0,1 % l'an : pour 5 % l'an, "
            "écrivez 5\n"},
        RunCase{"NoLocaleIsFrench", startLoan, {}, "", 0, startFrench, ""},
        RunCase{"CLocaleHasThePoint", startLoan, {"LANG=C"}, "", 0, startPoint, ""},
        RunCase{"NumericBeforeLang", startLoan, {"LANG=fr_FR.UTF-8", "LC_NUMERIC=C"}, "", 0, startPoint, ""},
        RunCase{
            "AllBeforeNumeric", startLoan, {"LC_ALL=fr_FR.UTF-8", "LC_NUMERIC=C"}, "", 0, startFrench, ""},
        RunCase{"NoCommand", {}, {}, "", 2, "", "morvanel-calcul : il manque la commande"},
        RunCase{"UnknownOption", {"taux", "--taux-annuel=3"}, {}, "", 2, "",
            "morvanel-calcul : option inconnue « --taux-annuel »"},
        RunCase{"NotANumber", {"tableau", "--capital", "cinquante", "--mensualite", "480", "--duree", "120"},
            {}, "", 2, "", "morvanel-calcul : la valeur « cinquante » de l'option --capital"},
        RunCase{"PaymentsTooSmall", {"taux", "--capital", "50000", "--mensualite", "400", "--duree", "120"},
            {}, "", 1, "", "morvanel-calcul : Les 120 mensualités de 400,00 font 48 000,00"},
        RunCase{"TableInText", {"tableau", "--capital", "1000", "--mensualite", "510", "--duree", "2"}, {},
            "", 0,
            " Mois  Mensualité  Intérêts  Capital remboursé  Capital restant\n"
            "    1      510,00     13,30             496,70           503,30\n",
            ""},
        RunCase{"BatchFromStandardInput", {"lot"}, {}, "capital;mensualite;duree;unite\n1000;510;2;mois\n", 0,
            batchHeader + "1000;510;2;1,330403;15,9648;17,1864;20,00;2,0000;15,9648;17,1864;\n", ""},
        RunCase{"BatchWithABadLine", {"lot"}, {},
            "capital;mensualite;duree;unite\n1000;510;2;jours\n1000;510;2;mois\n", 1,
            batchHeader
                + "1000;510;2;;;;;;;;la valeur « jours » de la colonne unite n'est pas une unité : mois ou "
                  "année\n1000;510;2;",
            "morvanel-calcul : ligne 2 : la valeur « jours »"},
        RunCase{"BatchWithoutHeader", {"lot"}, {}, "", 2, "", "morvanel-calcul : l'entrée est vide"},
        RunCase{"BatchSilenced", {"lot", "--silencieux"}, {}, "capital;mensualite;duree\n50000;480;120\n", 0,
            batchHeader, ""},
        RunCase{"AbsurdLoan", {"taux", "--capital", "1000", "--mensualite", "1e300", "--duree", "2"}, {}, "",
            1, "", "morvanel-calcul : Les montants de l'emprunt dépassent ce qu'un tableau au centime peut"},
        RunCase{"TableTooLong", {"tableau", "--capital", "50000", "--mensualite", "480", "--duree", "1e16"},
            {}, "", 1, "", "morvanel-calcul : La durée de l'emprunt est trop longue pour être calculée."},
        RunCase{"RowKeepsATooLargeCapital", {"lot"}, {},
            "capital;mensualite;duree;unite\n1e309;480;120;mois\n", 1,
            batchHeader + "1e309;480;120;;;;;;;;Le calcul du taux dépasse les limites des nombres",
            "morvanel-calcul : ligne 2 : Le calcul du taux dépasse les limites des nombres"}),
    [](const auto& info) { return info.param.name; });

const std::string zeroRate = "Taux de période   : 0,000000 % par mois\nTaux nominal      : 0,0000 % l'an\n";
const std::string neverRepaid
    = "La mensualité de 23 532,98 ne dépasse pas les intérêts du premier mois, 23 532,98 : elle ne "
      "rembourserait jamais le capital. Il faudrait une mensualité d'au moins 23 532,99.\n";

// The loans of issue 24 as a borrower types them: interest-free offers, the
// sums and months of the messages, the note of a number with two readings,
// one refusal of an instalment that never repays, the months of the table
// drawn.
INSTANTIATE_TEST_SUITE_P(GivenInstalments, Runs,
    testing::Values(RunCase{"InterestFreeInThreeTimes",
                        {"taux", "--capital", "9827,37", "--mensualite", "3275,79", "--duree", "3"}, {}, "",
                        0, zeroRate, ""},
        RunCase{"InterestFreeNotAdvisedItsOwnInstalment",
            {"taux", "--capital", "4047,78", "--mensualite", "1349,26", "--duree", "3"}, {}, "", 0, zeroRate,
            ""},
        RunCase{"InterestFreeInTenTimesWithFees",
            {"taux", "--capital", "1049,90", "--mensualite", "104,99", "--duree", "10", "--frais", "15"}, {},
            "", 0, "Taux de période      : 0,000000 % par mois\n", ""},
        RunCase{"ShortInstalmentsSummedInCents",
            {"taux", "--capital", "200000", "--mensualite", "16666,65", "--duree", "12"}, {}, "", 1, "",
            "morvanel-calcul : Les 12 mensualités de 16 666,65 font 199 999,80, moins que le capital "
            "emprunté "
            "de "
            "200 000,00 : aucun taux ne peut être calculé. Il faudrait une mensualité d'au moins 16 666,67 "
            "ou "
            "au "
            "moins 13 mensualités.\n"},
        RunCase{"MonthsOfYearsAsWritten",
            {"mensualite", "--capital", "1000", "--taux", "5", "--duree", "2,3", "--unite", "an"}, {}, "", 1,
            "", "morvanel-calcul : La durée de 27,6 mois n'est pas un nombre entier de mois"},
        RunCase{"RatesHaveOneReading",
            {"taux", "--capital", "50000", "--mensualite", "480", "--duree", "120", "--assurance-taux",
                "0,345"},
            {}, "", 0, "Taux de période", ""},
        RunCase{"AmountsHaveTwoReadings",
            {"taux", "--capital", "50000", "--mensualite", "480", "--duree", "120", "--frais", "1,500"}, {},
            "", 0, "Taux de période",
            "morvanel-calcul : « 1,500 » se lit 1,5, la virgule séparant les décimales ; pour 1500, écrivez "
            "1500 ou « 1 500 »\n"},
        RunCase{"NeverRepaidInstalmentFound",
            {"mensualite", "--capital", "941319", "--taux", "30", "--duree", "3727"}, {}, "", 1, "",
            "morvanel-calcul : " + neverRepaid},
        RunCase{"NeverRepaidInstalmentGiven",
            {"duree", "--capital", "941319", "--mensualite", "23532,98", "--taux", "30"}, {}, "", 1, "",
            "morvanel-calcul : " + neverRepaid},
        RunCase{"NeverRepaidTableAtTheContractRate",
            {"tableau", "--capital", "941319", "--taux", "30", "--duree", "3727"}, {}, "", 1, "",
            "morvanel-calcul : " + neverRepaid},
        RunCase{"NeverRepaidTableOfTheInstalment",
            {"tableau", "--capital", "941319", "--mensualite", "23532,98", "--taux", "30"}, {}, "", 1, "",
            "morvanel-calcul : " + neverRepaid},
        RunCase{"NeverRepaidInABatch", {"lot"}, {}, "capital;mensualite;duree;taux\n941319;23532,98;;30\n", 1,
            "capital;mensualite;derniere_mensualite;mois;", "morvanel-calcul : ligne 2 : " + neverRepaid},
        RunCase{"MonthsOfTheScheduleDrawn",
            {"mensualite", "--capital", "609,03", "--taux", "22,93", "--duree", "287", "--assurance", "0,48",
                "--csv"},
            {}, "", 0,
            "capital;mensualite;derniere_mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_"
            "interets;interets_pourcent;frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;"
            "taea\n609,03;11,69;8,98;286;",
            "morvanel-calcul : le tableau d'amortissement compte 286 mois et non 287 : la mensualité, "
            "arrondie "
            "au centime supérieur, rembourse le capital plus tôt\n"},
        RunCase{"TableMonthsDisagree",
            {"tableau", "--capital", "150000", "--mensualite", "900", "--taux", "3,2", "--duree", "220"}, {},
            "", 1, "",
            "morvanel-calcul : Au taux du contrat, la mensualité de 900,00 rembourse le capital en 221 mois "
            "et "
            "non en 220 : donnez --duree 221 (en mois), ou aucune durée.\n"}),
    [](const auto& info) { return info.param.name; });

struct TableCase {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t months;
    std::string end; // the last row and the total line
};

class Tables : public testing::TestWithParam<TableCase> { };

// The answers of duree and capital drawn as tables, and given instalments
// paid as given: the months, the last row and the total of each, from exact
// integer schedules, their thousands grouped by narrow no-break spaces.
TEST_P(Tables, EndAsTheirAnswers)
{
    const TableCase& c = GetParam();
    std::vector<std::string> arguments{"tableau"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "");
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(std::ranges::count(outcome.out, '\n'), static_cast<std::ptrdiff_t>(c.months + 2));
    EXPECT_TRUE(outcome.out.ends_with(c.end)) << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(Answers, Tables,
    testing::Values(
        // The README's duree: 221 months, a last instalment of 642,59 and
        // 48 642,59 of interest, with --duree 221 or without.
        TableCase{"ReadmeDuration", {"--capital", "150000", "--mensualite", "900", "--taux", "3,2"}, 221,
            "  221      642,59        1,71             640,88             0,00\n"
            "Total  198\u202f642,59   48\u202f642,59         150\u202f000,00\n"},
        TableCase{"ReadmeDurationGiven",
            {"--capital", "150000", "--mensualite", "900", "--taux", "3,2", "--duree", "221"}, 221,
            "Total  198\u202f642,59   48\u202f642,59         150\u202f000,00\n"},
        // The README's capital: 199 750,80 closes at 1 000,00 in 300 months.
        TableCase{"ReadmeCapital", {"--capital", "199750,80", "--mensualite", "1000", "--taux", "3,5"}, 300,
            "  300    1\u202f000,00        2,91             997,09             0,00\n"
            "Total  300\u202f000,00  100\u202f249,20         199\u202f750,80\n"},
        // The issue's capital closes in 210 months; one cent more does not.
        TableCase{"LargestCapital", {"--capital", "136568,88", "--mensualite", "706,14", "--taux", "0,95"},
            210,
            "  210      706,13        0,56             705,57             0,00\n"
            "Total  148\u202f289,39   11\u202f720,51         136\u202f568,88\n"},
        TableCase{"OneCentMore", {"--capital", "136568,89", "--mensualite", "706,14", "--taux", "0,95"}, 211,
            "  211        0,03        0,00               0,03             0,00\n"
            "Total  148\u202f289,43   11\u202f720,54         136\u202f568,89\n"},
        // The README's loan paid as given: 120 × 480,00, 7 600,00 of interest.
        TableCase{"ReadmeLoanPaidAsGiven", {"--capital", "50000", "--mensualite", "480", "--duree", "120"},
            120,
            "  120      480,00       1,10             478,90             0,00\n"
            "Total   57\u202f600,00   7\u202f600,00          50\u202f000,00\n"}),
    [](const auto& info) { return info.param.name; });

TEST(Program, ReadsAFileOfLoans)
{
    const std::filesystem::path file
        = std::filesystem::path(testing::TempDir()) / "morvanel-calcul-offres.csv";
    std::ofstream(file, std::ios::binary) << "\xef\xbb\xbf"
                                             "capital;mensualite;duree;unite;frais;assurance\r\n"
                                             "50000;480;120;mois;500;10\r\n";
    const Outcome outcome = RunProgram({"lot", file.string()}, Environment({}), "");
    std::filesystem::remove(file);
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.out,
        batchFigures + ";frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;erreur\n"
            + "50000;480;120;0,239858;2,8783;2,9166;7600,00;15,2000;500;10;9300,00;59300,00;3,5222;3,5796;3,"
              "1326;0,4470;\n");
    EXPECT_EQ(outcome.err, "");
}

// A folder of the test's own, removed with what it holds: ctest runs tests
// side by side.
class Folder {
public:
    explicit Folder(const std::string& name)
        : path(std::filesystem::path(testing::TempDir()) / ("morvanel-calcul-" + name))
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::string operator/(const std::string& file) const { return (path / file).string(); }

private:
    std::filesystem::path path;
};

std::string Contents(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// -o writes the results to a file, with the checks of the standard output.
TEST(Program, WritesTheOutputToTheFileOfO)
{
    const Folder folder("sortie");
    const std::string results = folder / "résultats.txt";
    std::vector<std::string> arguments = startLoan;
    arguments.insert(arguments.end(), {"-o", results});
    const Outcome written = RunProgram(arguments, Environment({}), "");
    EXPECT_EQ(written.status, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(written.err, "");
    EXPECT_TRUE(Contents(results).starts_with(startFrench)) << Contents(results);

    arguments.back() = "-";
    const Outcome standard = RunProgram(arguments, Environment({}), "");
    EXPECT_EQ(standard.status, 0);
    EXPECT_TRUE(standard.out.starts_with(startFrench)) << "« -o - » is the standard output";

    arguments.back() = "/dev/full";
    const Outcome full = RunProgram(arguments, Environment({}), "");
    EXPECT_EQ(full.status, 3);
    EXPECT_EQ(
        full.err, "morvanel-calcul : impossible d'écrire les résultats : plus de place sur le disque\n");

    arguments.back() = folder / "absent/résultats.txt";
    const Outcome nowhere = RunProgram(arguments, Environment({}), "");
    EXPECT_EQ(nowhere.status, 3);
    EXPECT_EQ(nowhere.err,
        "morvanel-calcul : impossible d'écrire dans le fichier « " + arguments.back()
            + " » : le fichier n'existe pas\n");

    // The output of lot never empties its input.
    const std::string loans = folder / "offres.csv";
    std::ofstream(loans) << "capital;mensualite;duree\n50000;480;120\n";
    const Outcome same = RunProgram({"lot", loans, "--sortie", loans}, Environment({}), "");
    EXPECT_EQ(same.status, 2);
    EXPECT_EQ(same.err,
        "morvanel-calcul : le fichier de sortie « " + loans
            + " » est le fichier lu\n"
              "Pour l'aide : morvanel-calcul --help\n");
    EXPECT_EQ(Contents(loans), "capital;mensualite;duree\n50000;480;120\n");
}

// A broker's export as it is (tests/cli/courtier.csv): « ; », decimal commas,
// CR LF, Windows-1252, a name column, headers as exports write them, a blank
// line, malformed lines and a « Total » line. The instalments 1312,70, 556,32
// and 659,53 and the period rate 0,236741 % come from the annuity equation in
// 60-digit decimal arithmetic; Martin's 240 instalments of 820 are paid as
// given, 46 800 of interest (240 × 820 − 150 000) and 58 400 of cost with 800
// of fees and 240 × 45 of insurance; Dupont's loan is the README's offer.
TEST(Program, ReadsABrokersExportAsItIs)
{
    const Outcome outcome = RunProgram({"lot", BROKER_EXPORT}, Environment({}), "");
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
        "Nom;capital;mensualite;derniere_mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_"
        "interets;interets_pourcent;frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;"
        "erreur\n"
        "Dupont "
        "Élise;200000;1159,92;1159,78;240;0,291667;3,5000;3,5567;78380,66;39,1903;1500;60;94280,66;294280,66;"
        "4,1623;4,2427;3,6446;0,5981;\n"
        "Martin "
        "Loïc;150000;820;820,00;240;0,236741;2,8409;2,8782;46800,00;31,2000;800;45;58400,00;208400,00;3,4961;"
        "3,5527;2,9387;0,6139;\n"
        "Lefèvre "
        "Bérénice;250000;1312,70;1312,60;300;0,329167;3,9500;4,0223;143809,90;57,5240;2000;72,5;167559,90;"
        "417559,90;4,5478;4,6438;4,1019;0,5419;\n"
        ";;;;;;;;;;;;;;;;;;\n"
        "Garnier Aimé;cent mille;;;240;;;;;;;;;;;;;;la valeur « cent mille » de la colonne capital n'est pas "
        "un nombre\n"
        "Roux "
        "Cécile;80000;556,32;556,51;180;0,258333;3,1000;3,1444;20137,79;25,1722;500;25;25137,79;105137,79;3,"
        "8305;3,8984;3,2374;0,6610;\n"
        "Faure "
        "Noël;120000;659,53;658,19;240;0,241667;2,9000;2,9389;38285,86;31,9049;0;0;38285,86;158285,86;2,9000;"
        "2,9389;2,9389;0,0000;\n"
        "Petit Zoé;;;;;;;;;;;;;;;;;;10 champs au lieu de 7\n"
        ";;;;;;;;;;;;;;;;;;\n"
        "Total;800 000,00;820,00;;;;;;;;4 800,00;202,50;;;;;;;\n");
    EXPECT_EQ(outcome.err,
        "morvanel-calcul : le fichier « " BROKER_EXPORT " » n'est pas en UTF-8 : lu en Windows-1252\n"
        "morvanel-calcul : colonnes lues : « Capital emprunté » comme capital, « Mensualité » comme "
        "mensualite, "
        "« Durée (mois) » comme duree en mois, « Taux nominal » comme taux, « Frais de dossier » comme "
        "frais, "
        "« Assurance (€/mois) » comme assurance ; recopiées telles quelles : « Nom »\n"
        "morvanel-calcul : ligne 5 : ligne sans emprunt, recopiée vide\n"
        "morvanel-calcul : ligne 6 : la valeur « cent mille » de la colonne capital n'est pas un nombre\n"
        "morvanel-calcul : ligne 9 : 10 champs au lieu de 7\n"
        "morvanel-calcul : ligne 10 : ligne sans emprunt, recopiée vide\n"
        "morvanel-calcul : ligne 11 : ligne de total, recopiée sans chiffres\n");
}

// The broker's export written back as its spreadsheet reads it: in
// Windows-1252, or in UTF-8 after a byte-order mark.
TEST(Program, WritesTheEncodingThatSpreadsheetsRead)
{
    const Outcome windows
        = RunProgram({"lot", BROKER_EXPORT, "--encodage", "windows-1252"}, Environment({}), "");
    EXPECT_EQ(windows.status, 1);
    EXPECT_NE(windows.out.find("\nDupont \xc9lise;200000;"), std::string::npos) << windows.out;
    EXPECT_EQ(windows.out.find("\xc3"), std::string::npos) << "no UTF-8 left";
    const Outcome marked = RunProgram({"--bom", "lot", BROKER_EXPORT}, Environment({}), "");
    EXPECT_TRUE(marked.out.starts_with("\xef\xbb\xbfNom;capital;")) << marked.out;
    EXPECT_EQ(marked.out.find("\xef\xbb\xbf", 1), std::string::npos) << "one mark, at the start";
}

// The longest table, a thousand years of months: far more than a buffer of output.
const std::vector<std::string> longestTable{
    "tableau", "--capital", "100000", "--mensualite", "10", "--duree", "12000"};
// A file of loans whose rows fill many buffers.
std::string ManyLoans()
{
    std::string loans = "capital;mensualite;duree;unite\n";
    for (int i = 0; i < 20'000; ++i)
        loans += "50000;480;120;mois\n";
    return loans;
}

struct OutputCase {
    const char* name;
    Run run;
    int status;
    int signal;
    std::string err;
};

class LostOutputs : public testing::TestWithParam<OutputCase> { };

// An output that cannot take the results is a failure of its own, said with
// its cause, and the program stops there; a reader that goes away ends it
// quietly by SIGPIPE, or, where SIGPIPE is ignored, with the same failure.
TEST_P(LostOutputs, StopTheCommandWithTheirCause)
{
    OutputCase c = GetParam();
    c.run.environment = Environment(c.run.environment);
    const Outcome outcome = RunProgram(c.run);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.signal, c.signal);
    EXPECT_EQ(outcome.err, c.err);
}

const std::string fullDisk
    = "morvanel-calcul : impossible d'écrire les résultats : plus de place sur le disque\n";
const std::string closedOutput
    = "morvanel-calcul : impossible d'écrire les résultats : le flux standard est fermé\n";
const std::string readerGone
    = "morvanel-calcul : impossible d'écrire les résultats : la sortie est fermée : le "
      "programme qui la lisait s'est arrêté\n";

INSTANTIATE_TEST_SUITE_P(Outputs, LostOutputs,
    testing::Values(OutputCase{"RateToAFullDisk", {startLoan, {}, "", Output::Full}, 3, 0, fullDisk},
        OutputCase{"BatchToAFullDisk", {{"lot"}, {}, ManyLoans(), Output::Full}, 3, 0, fullDisk},
        OutputCase{"HelpToAFullDisk", {{"--help"}, {}, "", Output::Full}, 3, 0, fullDisk},
        OutputCase{"TableToAFullDisk", {longestTable, {}, "", Output::Full}, 3, 0, fullDisk},
        OutputCase{"RateWithoutOutput", {startLoan, {}, "", Output::Closed}, 3, 0, closedOutput},
        OutputCase{"BatchWithoutOutput", {{"lot"}, {}, ManyLoans(), Output::Closed}, 3, 0, closedOutput},
        OutputCase{"TableToAReaderThatLeaves", {longestTable, {}, "", Output::EarlyClose}, -1, SIGPIPE, ""},
        OutputCase{
            "BatchToAReaderThatLeaves", {{"lot"}, {}, ManyLoans(), Output::EarlyClose}, -1, SIGPIPE, ""},
        OutputCase{"TableToAReaderThatLeavesWithSigpipeIgnored",
            {longestTable, {}, "", Output::EarlyClose, true}, 3, 0, readerGone},
        OutputCase{"BatchToAReaderThatLeavesWithSigpipeIgnored",
            {{"lot"}, {}, ManyLoans(), Output::EarlyClose, true}, 3, 0, readerGone}),
    [](const auto& info) { return info.param.name; });

struct FileCase {
    const char* name;
    std::string file; // in the test's folder, made by the test
    std::string err;
};

class UnreadableFiles : public testing::TestWithParam<FileCase> { };

// A file that lot cannot read is named with the reason.
TEST_P(UnreadableFiles, AreNamedWithTheirReason)
{
    // A folder of each test's own: ctest runs them side by side.
    const std::filesystem::path folder
        = std::filesystem::path(testing::TempDir()) / ("morvanel-calcul-" + std::string(GetParam().name));
    std::filesystem::create_directories(folder / "dossier.csv");
    const std::string path = (folder / GetParam().file).string();
    const Outcome outcome = RunProgram({"lot", path}, Environment({}), "");
    std::filesystem::remove_all(folder);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(outcome.err,
        "morvanel-calcul : impossible de lire le fichier « " + path + " » : " + GetParam().err + "\n");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableFiles,
    testing::Values(FileCase{"Missing", "absent.csv", "le fichier n'existe pas"},
        FileCase{"Folder", "dossier.csv", "c'est un dossier, pas un fichier"}),
    [](const auto& info) { return info.param.name; });

// Rejected values and lines come back on a terminal as text, never as bytes
// that the terminal would act on.
TEST(Program, QuotesInputSafelyForATerminal)
{
    const Outcome escape = RunProgram(
        {"taux", "--capital", "50\x1b[2J000", "--mensualite", "480", "--duree", "120"}, Environment({}), "");
    EXPECT_EQ(escape.status, 2);
    EXPECT_TRUE(escape.err.starts_with("morvanel-calcul : la valeur « 50\\x1b[2J000 » de l'option --capital"))
        << escape.err;

    // A backspace in a file's field, which would rub out the message, is shown.
    const Outcome backspace
        = RunProgram({"lot"}, Environment({}), "capital;mensualite;duree;unite\n50000;4\b80;120;mois\n");
    EXPECT_EQ(backspace.status, 1);
    EXPECT_EQ(backspace.err.find('\b'), std::string::npos) << backspace.err;
    EXPECT_NE(backspace.err.find("« 4\\x0880 »"), std::string::npos) << backspace.err;
}

// The value of a "label : value" line of a text output, or of the Total
// line's interest column of a table.
std::string TextFigure(const std::string& text, const std::string& label)
{
    const std::size_t line = text.find(label);
    if (line == std::string::npos)
        return {};
    const std::size_t value = text.find(" : ", line) + 3;
    return text.substr(value, text.find('\n', value) - value);
}

std::string TotalInterest(const std::string& table)
{
    std::istringstream total(table.substr(table.rfind("Total")));
    std::string word, paid, interest;
    total >> word >> paid >> interest;
    return interest;
}

// The cost of the interest of a loan is one figure, whichever command gives
// it: that of the bank's table of the loan.
TEST(Program, GivesOneCostOfTheInterestForALoan)
{
    const auto run = [](std::vector<std::string> arguments) {
        return RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "").out;
    };
    const std::vector<std::string> given{"--capital", "100000", "--mensualite", "800", "--duree", "240"};
    std::vector<std::string> rate{"taux"}, table{"tableau"};
    rate.insert(rate.end(), given.begin(), given.end());
    table.insert(table.end(), given.begin(), given.end());
    EXPECT_EQ(TextFigure(run(rate), "Coût des intérêts"), TotalInterest(run(table)));

    const std::vector<std::string> contract{"--capital", "10000", "--taux", "5", "--duree", "12"};
    std::vector<std::string> payment{"mensualite"}, contractTable{"tableau"};
    payment.insert(payment.end(), contract.begin(), contract.end());
    contractTable.insert(contractTable.end(), contract.begin(), contract.end());
    EXPECT_EQ(TextFigure(run(payment), "Coût des intérêts"), "272,89");
    EXPECT_EQ(TotalInterest(run(contractTable)), "272,89");
}

// The example offers shipped, run as a French user runs them: their figures
// against those drawn independently in Python's decimal module (the tables to
// the cent, the annex's times from datetime, the rates by bisection at 60
// digits), the first loan's in its own lines, the offer's after them.
using Figures = std::vector<std::pair<std::string, std::string>>; // label, value as printed

struct OfferFigureCase {
    const char* name;
    const char* file;
    Figures loan;
    Figures offer;
};

class ExampleOffers : public testing::TestWithParam<OfferFigureCase> { };

TEST_P(ExampleOffers, PrintTheIndependentFigures)
{
    const std::string file = std::string(OFFERS_DIR) + "/" + GetParam().file;
    for (const std::vector<std::string>& arguments :
        {std::vector<std::string>{"offre", file}, std::vector<std::string>{"offre", file, "--tableau"}}) {
        const Outcome outcome = RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "");
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        const std::size_t offer = outcome.out.find("\nOffre\n");
        ASSERT_NE(offer, std::string::npos) << outcome.out;
        for (const auto& [label, value] : GetParam().loan)
            EXPECT_EQ(TextFigure(outcome.out.substr(0, offer), "\n" + label + " "), value) << label;
        for (const auto& [label, value] : GetParam().offer)
            EXPECT_EQ(TextFigure(outcome.out.substr(offer), "\n" + label + " "), value) << label;
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ExampleOffers,
    testing::Values(
        // Python: 3,278257229753 %, 2,804767170792 %, the TAEA 0,315436078494 and
        // 0,157609525953 points, the offer's period rate 0,269167324672 %, the
        // first loan's with its insurance 0,325000007049 %.
        OfferFigureCase{"mortgage_with_ptz", "immobilier_ptz.toml",
            {{"Échéance", "1039,31"}, {"Dernière échéance", "1038,85"}, {"Coût des intérêts", "69433,94"},
                {"TEG", "3,9000 % l'an, soit 3,9 %"}, {"Taux de période du TEG", "0,325000 % par mois"}},
            {{"Assurance obligatoire", "12214,12"}, {"Coût du crédit", "85648,06"},
                {"Montant total dû", "305648,06"}, {"TAEG", "3,2783 % l'an, soit 3,3 %"},
                {"TAEG hors assurance", "2,8048 % l'an, soit 2,8 %"},
                {"Taux de période", "0,269167 % par mois"}, {"TEG", "3,2300 % l'an, soit 3,2 %"},
                {"TAEA (Camille)", "0,3154 point, soit 0,3 point"}, {"Assurance (Camille)", "8142,70"},
                {"TAEA (Dominique)", "0,1576 point, soit 0,2 point"}, {"Assurance (Dominique)", "4071,42"}}},
        // Python: 7,915738184122 %, in equal months 7,942773267432 %, with the
        // optional insurance 10,632141611905 %; the loan's period rate
        // 0,574957267933 %, the offer's 0,638957878026 %.
        OfferFigureCase{"consumer_loan_first_period_of_45_days", "consommation_45_jours.toml",
            {{"Première période", "45 jours"}, {"Première échéance", "266,57"},
                {"Date de la première échéance", "01/03/2025"}, {"Échéance", "239,00"},
                {"Dernière échéance", "238,95"}, {"Coût des intérêts", "1499,52"},
                {"Taux de période", "0,574957 % par mois"}, {"Taux nominal", "6,8995 % l'an"}},
            {{"TAEG", "7,9157 % l'an, soit 7,9 %"}, {"TAEG en mois normalisés", "7,9428 % l'an, soit 7,9 %"},
                {"TAEG avec l'assurance facultative", "10,6321 % l'an, soit 10,6 %"},
                {"Taux de période", "0,638958 % par mois"}, {"TEG", "7,6675 % l'an, soit 7,7 %"}}},
        // Python: 5,784315519131 %, 5,433053045369 % without insurance, the
        // quarter's rate 1,415729760748 %; the loan's with its insurance
        // 1,333751713540 %.
        OfferFigureCase{"quarterly_business_loan", "professionnel_trimestriel.toml",
            {{"Échéance", "6384,28"}, {"Dernière échéance", "6384,44"}, {"Coût des intérêts", "55371,36"},
                {"TEG", "5,3350 % l'an, soit 5,3 %"}, {"Taux de période du TEG", "1,333752 % par trimestre"}},
            {{"Assurance obligatoire", "4000,00"}, {"TAEG", "5,7843 % l'an, soit 5,8 %"},
                {"TAEG hors assurance", "5,4331 % l'an, soit 5,4 %"},
                {"Taux de période", "1,415730 % par trimestre"}, {"TEG", "5,6629 % l'an, soit 5,7 %"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The CSV of an offer: its columns by name, and the table's lines, whose
// payments add up to the total owed.
std::map<std::string, std::string> CsvColumns(const std::string& csv)
{
    std::istringstream lines(csv);
    std::string header, row;
    std::getline(lines, header);
    std::getline(lines, row);
    std::istringstream names(header), values(row);
    std::map<std::string, std::string> columns;
    for (std::string name, value; std::getline(names, name, ';') && std::getline(values, value, ';');)
        columns[name] = value;
    return columns;
}

TEST(Program, WritesAnOfferInCsv)
{
    const std::string file = std::string(OFFERS_DIR) + "/immobilier_ptz.toml";
    const Outcome figures = RunProgram({"offre", file, "--csv"}, Environment({}), "");
    EXPECT_EQ(figures.status, 0);
    auto columns = CsvColumns(figures.out);
    EXPECT_EQ(columns["taeg"], "3,2783");
    EXPECT_EQ(columns["taeg_affiche"], "3,3");
    EXPECT_EQ(columns["montant_total_du"], "305648,06");
    EXPECT_EQ(columns["echeance_pret1"], "1039,31");
    EXPECT_EQ(columns["differe_type_pret2"], "total");
    EXPECT_EQ(columns["taea_assure2"], "0,1576");
    EXPECT_EQ(columns["date_premiere_echeance_pret1"], "2025-04-10");

    const Outcome table = RunProgram({"offre", file, "--csv", "--tableau"}, Environment({}), "");
    EXPECT_EQ(table.status, 0);
    std::istringstream lines(table.out);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(
        line, "date;mois;pret;echeance;interets;capital_rembourse;assurance;capital_restant;total_paye");
    std::int64_t paidCents = 0;
    int rows = 0;
    for (; std::getline(lines, line); ++rows) {
        std::string total = line.substr(line.rfind(';') + 1);
        total.erase(total.find(','), 1);
        paidCents += std::stoll(total);
    }
    EXPECT_EQ(rows, 1 + 240 + 240);
    EXPECT_EQ(paidCents, 30'564'806);
}

// The loan commands with the terms of an offer give the figures of the
// example offers that they describe, checked against Python above.
TEST(Program, TakesTheTermsOfAnOfferAsOptions)
{
    const auto figure = [](const std::vector<std::string>& arguments, const std::string& label) {
        const Outcome outcome = RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "");
        EXPECT_EQ(outcome.status, 0) << outcome.err;
        const std::size_t offer = outcome.out.find("\nOffre\n");
        return TextFigure(outcome.out.substr(offer == std::string::npos ? 0 : offer), "\n" + label + " ");
    };
    const std::vector<std::string> quarterly{"mensualite", "--capital", "200000", "--taux", "5", "--duree",
        "10", "--unite", "an", "--periodicite", "trimestrielle", "--frais", "3000", "--assurance-taux",
        "0,2"};
    EXPECT_EQ(figure(quarterly, "TAEG"), "5,7843 % l'an, soit 5,8 %");
    EXPECT_EQ(figure(quarterly, "TEG"), "5,6629 % l'an, soit 5,7 %");
    const std::vector<std::string> consumer{"mensualite", "--capital", "10000", "--taux", "6,9", "--duree",
        "48", "--deblocage", "15/01/2025", "--premiere-echeance", "2025-03-01", "--frais", "150",
        "--assurance", "12", "--assurance-facultative"};
    EXPECT_EQ(figure(consumer, "TAEG"), "7,9157 % l'an, soit 7,9 %");
    EXPECT_EQ(figure(consumer, "TAEG avec l'assurance facultative"), "10,6321 % l'an, soit 10,6 %");
    // A yearly rate on the remaining capital is interest at that rate: the
    // TEG of 3,45 % with 0,45 % of it is 3,90 % (the PTZ example's main loan,
    // 0,30 % at 100 % and at 50 %, has 3,900000085 % in Python).
    const std::vector<std::string> remaining{"mensualite", "--capital", "180000", "--taux", "3,45", "--duree",
        "240", "--deblocage", "2025-03-10", "--assurance-taux", "0,45", "--assurance-base", "restant"};
    const Outcome outcome = RunProgram(remaining, Environment({"LANG=fr_FR.UTF-8"}), "");
    EXPECT_EQ(TextFigure(outcome.out, "\nTEG "), "3,9000 % l'an, soit 3,9 %");
}

// Usury: the example offers' TAEG, checked against Python by offer_reference
// (3,2783 % for the PTZ, 7,9157 % for the 45 days), against the thresholds
// of the shipped table, typed here as published: 1st quarter 2025, home
// loans at a fixed rate of 20 years and more, 5,67 % (JO of 30 December
// 2024), 567 − 327,83 = 239,17 hundredths; September 2023, consumer credit
// above 6 000 €, 6,85 % (Banque de France), 685 − 791,57 = −106,57; 4th
// quarter 2024, bridging loans, 6,68 % (Banque de France), −123,57. The
// margins are rounded down to the hundredth.
std::string ConsumerOffer(const std::string& top, const std::string& dates)
{
    std::string text = top + Contents(std::string(OFFERS_DIR) + "/consommation_45_jours.toml");
    return text.insert(text.find("[dates]\n") + 8, dates);
}

// A table of this test's own for a quarter past the shipped one, and a
// table with a threshold of three decimals on its second line.
std::string NewerTable()
{
    return "debut;fin;conso_3000;conso_6000;conso_plus_6000;immo_fixe_moins_10_ans;immo_fixe_10_20_ans;"
           "immo_fixe_20_ans;immo_variable;relais;source\n"
           "2026-04-01;2026-06-30;;;9,00;;;;;;table d'essai\n";
}

std::string DamagedTable()
{
    std::string table = NewerTable();
    return table.replace(table.find(";;;;;;table"), 6, ";;;;;6,155;");
}

struct UsuryCase {
    const char* name;
    std::string offer; // the file's text
    std::vector<std::string> options;
    int status;
    std::string verdict;   // the text's last line, or the message
    std::string threshold; // the CSV's seuil_usure and marge_usure
    std::string margin;
};

class UsuryVerdicts : public testing::TestWithParam<UsuryCase> { };

TEST_P(UsuryVerdicts, JudgeTheTaegAgainstTheThresholdOfItsPeriod)
{
    const UsuryCase& c = GetParam();
    const Folder folder(std::string("usury-") + c.name);
    const std::string file = folder / "offre.toml";
    std::ofstream(file) << c.offer;
    std::vector<std::string> arguments{"offre", file};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    for (std::string& argument : arguments)
        if (argument.starts_with("@"))
            argument = folder / argument.substr(1);
    for (const auto& [name, text] : {std::pair{"nouvelle.csv", NewerTable()}, {"abimee.csv", DamagedTable()}})
        std::ofstream(folder / name) << text;
    const Outcome outcome = RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "");
    EXPECT_EQ(outcome.status, c.status) << outcome.err;
    if (c.status != 0) {
        EXPECT_NE(outcome.err.find(c.verdict), std::string::npos) << outcome.err;
        return;
    }
    EXPECT_EQ(TextFigure(outcome.out, "\nUsure "), c.verdict);
    arguments.push_back("--csv");
    auto columns = CsvColumns(RunProgram(arguments, Environment({}), "").out);
    EXPECT_EQ(columns["seuil_usure"], c.threshold);
    EXPECT_EQ(columns["marge_usure"], c.margin);
}

INSTANTIATE_TEST_SUITE_P(Offers, UsuryVerdicts,
    testing::Values(UsuryCase{"ptz_in_the_1st_quarter_2025",
                        Contents(std::string(OFFERS_DIR) + "/immobilier_ptz.toml"), {}, 0,
                        "sous le seuil de l'usure (5,67 % au 1er trimestre 2025, prêts immobiliers à taux "
                        "fixe de 20 ans et "
                        "plus) : marge 2,39 points",
                        "5,67", "2,39"},
        UsuryCase{"consumer_in_september_2023", ConsumerOffer("", "offre = 2023-09-20\n"), {}, 0,
            "au-dessus du seuil de l'usure (6,85 % en septembre 2023, crédits à la consommation de plus de "
            "6\u202F000 €) : dépassement 1,07 point",
            "6,85", "-1,07"},
        UsuryCase{"bridging_in_the_4th_quarter_2024",
            ConsumerOffer("objet = \"relais\"\n", "offre = 2024-11-05\n"), {}, 0,
            "au-dessus du seuil de l'usure (6,68 % au 4e trimestre 2024, prêts relais) : dépassement 1,24 "
            "point",
            "6,68", "-1,24"},
        UsuryCase{"bridging_without_a_threshold",
            ConsumerOffer("objet = \"relais\"\n", "offre = 2023-01-10\n"), {}, 0,
            "la table n'a pas de seuil pour les prêts relais en janvier 2023 : rien n'est jugé", "", ""},
        UsuryCase{"after_the_table", ConsumerOffer("", "offre = 2026-05-15\n"), {}, 0,
            "le 15/05/2026 vient après la dernière période de la table des seuils (1er trimestre 2026) : "
            "rien "
            "n'est jugé ; --seuils FICHIER lit une table plus récente",
            "", ""},
        UsuryCase{"a_newer_table", ConsumerOffer("", "offre = 2026-05-15\n"), {"--seuils", "@nouvelle.csv"},
            0,
            "sous le seuil de l'usure (9,00 % au 2e trimestre 2026, crédits à la consommation de plus de "
            "6\u202F000 €) : marge 1,08 point",
            "9,00", "1,08"},
        UsuryCase{"a_damaged_table", ConsumerOffer("", ""), {"--seuils", "@abimee.csv"}, 2,
            "abimee.csv », ligne 2, colonne relais : « 6,155 » n'est pas un seuil en %, comme 5,13, à deux "
            "décimales au plus",
            "", ""},
        UsuryCase{"a_missing_table", ConsumerOffer("", ""), {"--seuils", "@absente.csv"}, 2,
            "absente.csv » ne peut pas être lue : le fichier n'existe pas", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The program finds its table in share/morvanel under the folder above its
// own, as installed; without one there, offre says so and writes its figures
// unjudged.
TEST(Program, FindsTheInstalledTableBesideItself)
{
    const Folder folder("usury-installed");
    std::filesystem::create_directories(folder / "bin");
    std::filesystem::create_directories(folder / "share/morvanel");
    std::filesystem::copy_file(PROGRAM_PATH, folder / "bin/morvanel-calcul");
    std::ofstream(folder / "offre.toml") << ConsumerOffer("", "offre = 2026-05-15\n");
    morvanel::Run run{{"offre", folder / "offre.toml"}, Environment({"LANG=fr_FR.UTF-8"}), ""};
    run.program = folder / "bin/morvanel-calcul";
    const Outcome without = RunProgram(run);
    EXPECT_EQ(without.status, 0);
    // The folder's name in full, the path cut at 60 characters in the message.
    EXPECT_TRUE(without.err.starts_with("morvanel-calcul : la table des seuils de l'usure « " + folder / ""))
        << without.err;
    EXPECT_TRUE(without.err.ends_with(
        " » ne peut pas être lue : le fichier n'existe pas ; l'usure n'est pas jugée\n"))
        << without.err;
    EXPECT_EQ(without.out.find("\nUsure "), std::string::npos);
    std::ofstream(folder / "share/morvanel/seuils_usure.csv") << NewerTable();
    const Outcome with = RunProgram(run);
    EXPECT_EQ(with.err, "");
    EXPECT_NE(with.out.find(
                  "\nUsure                             : sous le seuil de l'usure (9,00 % au 2e trimestre"),
        std::string::npos)
        << with.out;
}

// verifier's usury section on the same offers: it passes below the
// threshold, fails above it, judges nothing of a business loan, and stops on
// a table it cannot read.
TEST(Program, ChecksTheUsuryOfAnOffer)
{
    const Folder folder("usury-check");
    const auto check = [&](const std::string& offer, std::vector<std::string> options) {
        std::ofstream(folder / "offre.toml") << offer;
        std::ofstream(folder / "abimee.csv") << DamagedTable();
        std::vector<std::string> arguments{"verifier", folder / "offre.toml"};
        for (std::string& option : options)
            arguments.push_back(option.starts_with("@") ? folder / option.substr(1) : option);
        return RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), "");
    };
    const Outcome below = check(ConsumerOffer("objet = \"consommation\"\n", ""), {});
    EXPECT_EQ(below.status, 0) << below.err;
    EXPECT_NE(below.out.find(
                  "\nSeuil de l'usure\n"
                  "TAEG de l'offre : 7,9157 % l'an\n"
                  "Date de l'offre : 15/01/2025 (celle du déblocage)\n"
                  "Catégorie       : crédits à la consommation de plus de 6\u202F000 €\n"
                  "Verdict         : sous le seuil de l'usure (8,51 % au 1er trimestre 2025, crédits à la "
                  "consommation de plus de 6\u202F000 €) : marge 0,59 point\n"),
        std::string::npos)
        << below.out;
    const Outcome above = check(ConsumerOffer("", "offre = 2023-09-20\n"), {});
    EXPECT_EQ(above.status, 1);
    EXPECT_NE(
        above.out.find("Catégorie       : crédits à la consommation de plus de 6\u202F000 € (d'après le "
                       "montant : l'offre n'a pas de clé objet)\n"),
        std::string::npos)
        << above.out;
    EXPECT_NE(above.out.find(": dépassement 1,07 point\n"), std::string::npos);
    const Outcome business = check(Contents(std::string(OFFERS_DIR) + "/professionnel_trimestriel.toml"), {});
    EXPECT_EQ(business.status, 0);
    EXPECT_NE(
        business.out.find("Verdict         : un prêt professionnel n'a pas de seuil de l'usure (seul un "
                          "découvert en compte en a un) : rien n'est jugé\n"),
        std::string::npos)
        << business.out;
    const Outcome damaged = check(ConsumerOffer("", ""), {"--seuils", "@abimee.csv"});
    EXPECT_EQ(damaged.status, 2);
    EXPECT_NE(damaged.err.find("abimee.csv », ligne 2, colonne relais"), std::string::npos) << damaged.err;
}

// lot with a date and a purpose, in columns named as an export names them:
// A is the README's loan at 3,5 % over 20 years with 1 500 € of fees, whose
// TAEG 3,6446 % legal_rates checks, against 5,13 % (1st quarter 2026, home
// loans of 20 years and more): 513 − 364,46 = 148,54 hundredths; B is 2 000 €
// at 25 % over 12 months, TAEG (1 + 0,25 / 12)^12 − 1 = 28,0743 %, against
// 21,61 % (September 2023, consumer credit up to 3 000 €): −646,43. C is past
// the table, D has no date, E no purpose the rules know.
TEST(Program, JudgesEachLoanOfAFileByItsDateAndPurpose)
{
    const std::string file = "nom;capital;duree;unite;taux;frais;Date de l'offre;Objet du prêt\n"
                             "A;200000;20;an;3,5;1500;2026-02-01;immobilier\n"
                             "B;2000;12;mois;25;;15/09/2023;\n"
                             "C;10000;48;mois;6,9;;2026-05-01;\n"
                             "D;10000;48;mois;6,9;;;\n"
                             "E;10000;48;mois;6,9;;2024-01-01;auto\n";
    const Outcome outcome
        = RunProgram({"lot", "--champs", "taeg,seuil_usure,marge_usure"}, Environment({}), file);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
        "nom;taeg;seuil_usure;marge_usure;erreur\n"
        "A;3,6446;5,13;1,48;\n"
        "B;28,0743;21,61;-6,47;\n"
        "C;7,1225;;;\n"
        "D;7,1225;;;\n"
        "E;;;;la valeur « auto » de la colonne objet ne convient pas : « immobilier » ou « consommation » ou "
        "« relais » ou « professionnel »\n");
    EXPECT_NE(
        outcome.err.find("« Date de l'offre » comme date, « Objet du prêt » comme objet"), std::string::npos);
    const Outcome all = RunProgram({"lot"}, Environment({}), file);
    EXPECT_NE(all.out.find(";teg;taeg;seuil_usure;marge_usure;erreur\n"), std::string::npos) << all.out;
}

// lot with the columns of an offer's terms: each line that gives one is the
// offer of its loan, with the figures of the examples it describes (Python:
// the quarterly loan's TAEG 5,784315519 %, TEG 5,662919043 %, TAEA
// 0,3513 point; the 45 days' 7,915738184 %; the total deferral of 12 months,
// instalments of 1149,08 and 1149,06, 4,074160213 %), the others as before.
TEST(Program, TakesTheTermsOfAnOfferInAFileOfLoans)
{
    const std::string file
        = "nom;capital;mensualite;duree;unite;taux;frais;assurance_taux;periodicite;deblocage;"
          "premiere_echeance;differe;differe_type\n"
          "A;200000;;10;an;5;3000;0,2;trimestrielle;;;;\n"
          "B;10000;;48;mois;6,9;150;;;15/01/2025;2025-03-01;;\n"
          "C;50000;480;120;mois;;500;;;;;;\n"
          "D;100000;;120;mois;4;;;;;;12;total\n"
          "F;1000;;12;mois;4;;;hebdo;;;;\n";
    const Outcome outcome = RunProgram({"lot"}, Environment({}), file);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out,
        "nom;capital;mensualite;derniere_mensualite;mois;taux_periode;taux_nominal;taux_actuariel;cout_"
        "interets;"
        "interets_pourcent;frais;assurance;cout_credit;total_du;teg;taeg;taeg_hors_assurance;taea;erreur\n"
        "A;200000;6384,28;6384,44;120;1,250000;5,0000;5,0945;55371,36;27,6857;3000;100,00;62371,36;262371,36;"
        "5,6629;"
        "5,7843;5,4331;0,3513;\n"
        "B;10000;239,00;238,95;48;0,574957;6,8995;7,1219;1499,52;14,9952;150;0;1649,52;11649,52;7,6675;7,"
        "9157;7,9157;"
        "0,0000;\n"
        "C;50000;480;480,00;120;0,239858;2,8783;2,9166;7600,00;15,2000;500;0;8100,00;58100,00;3,0885;3,1326;"
        "3,1326;"
        "0,0000;\n"
        "D;100000;1149,08;1149,06;120;0,333334;4,0000;4,0742;24100,62;24,1006;0;0;24100,62;124100,62;4,0000;"
        "4,0742;"
        "4,0742;0,0000;\n"
        "F;1000;;;12;;;;;;0;0;;;;;;;la valeur « hebdo » de la colonne periodicite ne convient pas : « "
        "mensuelle » "
        "ou « trimestrielle » ou « semestrielle » ou « annuelle »\n");
    EXPECT_EQ(outcome.err,
        "morvanel-calcul : ligne 6 : la valeur « hebdo » de la colonne periodicite ne convient pas : « "
        "mensuelle » "
        "ou « trimestrielle » ou « semestrielle » ou « annuelle »\n");
}

INSTANTIATE_TEST_SUITE_P(TermCommandLines, Runs,
    testing::Values(
        RunCase{"PeriodicityWord",
            {"taux", "--capital", "1000", "--mensualite", "510", "--duree", "2", "--periodicite", "hebdo"},
            {}, "", 2, "",
            "morvanel-calcul : la valeur « hebdo » de l'option --periodicite ne convient pas : "
            "« mensuelle » ou « trimestrielle » ou « semestrielle » ou « annuelle »\n"},
        RunCase{"DeferralNotForCapital",
            {"capital", "--mensualite", "500", "--taux", "3", "--duree", "12", "--differe", "2"}, {}, "", 2,
            "", "morvanel-calcul : l'option --differe ne s'applique pas à la commande capital\n"},
        RunCase{"DateNotADate",
            {"mensualite", "--capital", "1000", "--taux", "3", "--duree", "12", "--deblocage", "31/02/2025"},
            {}, "", 2, "",
            "morvanel-calcul : la valeur « 31/02/2025 » de l'option --deblocage ne convient pas : une date "
            "comme "
            "2025-03-10 ou 10/03/2025\n"},
        RunCase{"DurationNotWholeQuarters",
            {"mensualite", "--capital", "1000", "--taux", "3", "--duree", "13", "--periodicite",
                "trimestrielle"},
            {}, "", 2, "", "morvanel-calcul : la durée doit compter des périodes entières de l'offre\n"},
        RunCase{"DurationBeyondAnyTable",
            {"mensualite", "--capital", "1000", "--taux", "3", "--duree", "18888888888888888888820",
                "--periodicite", "trimestrielle"},
            {}, "", 1, "", "morvanel-calcul : Prêt 1 : la durée doit compter de 1 à 12000 échéances.\n"},
        RunCase{"TableOfADeferral",
            {"tableau", "--capital", "1000", "--taux", "12", "--duree", "2", "--differe", "1"}, {}, "", 0,
            "Mois       Échéance  Intérêts  Capital remboursé  Assurance  Capital restant  Total payé\n"
            "Déblocage                                                            1000,00        0,00\n"
            "1             10,00     10,00               0,00       0,00          1000,00       10,00\n"
            "2           1010,00     10,00            1000,00       0,00             0,00     1010,00\n",
            ""}),
    [](const auto& info) { return info.param.name; });

// offre on the standard input, and its refusals: of the command line, of a
// file that is not TOML, of an offer without figures.
const std::string smallOffer = "[[pret]]\ncapital = 1000\ntaux = 5\nduree = 12\n";

INSTANTIATE_TEST_SUITE_P(OfferCommandLines, Runs,
    testing::Values(RunCase{"OfferFromStandardInput", {"offre", "-"}, {}, smallOffer, 0,
                        "Prêt 1\nCapital emprunté       : 1000,00\nDurée                  : 12 mois\n", ""},
        RunCase{"OfferWithoutFile", {"offre"}, {}, "", 2, "",
            "morvanel-calcul : la commande offre prend un fichier, et un seul\n"},
        RunCase{"OfferTableOnlyForOffre", {"taux", "--tableau"}, {}, "", 2, "",
            "morvanel-calcul : l'option --tableau ne s'applique pas à la commande taux\n"},
        RunCase{"OfferNotToml", {"offre", "-"}, {}, "x = = 1\n", 2, "",
            "morvanel-calcul : « entrée standard », ligne 1, colonne 5 : ce n'est pas du TOML valide"},
        RunCase{"OfferWithoutFigures", {"offre", "-"}, {},
            "[[pret]]\ncapital = 1000\nmensualite = 50\nduree = 12\n", 1, "",
            "morvanel-calcul : Prêt 1 : les échéances données font moins que le capital"}),
    [](const auto& info) { return info.param.name; });

// verifier on the offer with a PTZ of ExampleOffers, its figures as its bank
// prints them, each checked by hand against Python's there: the TAEG
// 3,278257229753 % is 3,28 at two decimals; the period rate 0,269167324672 %
// is 0,2692 at four, and 12 times it, the TEG, 3,230008 %, is 3,23; the TAEA,
// 3,278257229753 − 2,804767170792 = 0,473490 point, is 0,47; the PTZ's
// instalment, 40 000 / 60 = 666,666…, is 666,67.
std::string OfferWithAnnouncement(
    const std::string& announcement, const std::string& name = "immobilier_ptz.toml")
{
    std::ifstream file(std::string(OFFERS_DIR) + "/" + name);
    std::stringstream offer;
    offer << file.rdbuf() << "\n[annonce]\n" << announcement;
    return offer.str();
}

const std::string conformingAnnouncement
    = "taeg = \"3,28 %\"\nteg = 3.23\ntaux_periode = \"0,2692 %\"\n"
      "periode = \"mois\"\ntaea = \"0,47 %\"\ncout_total = \"85 648,06 €\"\n"
      "montant_total_du = 305648.06\n"
      "mensualite = [\"1 039,31 €\", \"666,67 €\"]\n";

struct CheckCase {
    const char* name;
    std::string announcement;
    int status;
    std::vector<std::pair<std::string, std::string>> lines; // label, what follows « : »
};

class Checks : public testing::TestWithParam<CheckCase> { };

TEST_P(Checks, JudgeEachStatedFigure)
{
    const Outcome outcome = RunProgram(
        {"verifier", "-"}, Environment({"LANG=fr_FR.UTF-8"}), OfferWithAnnouncement(GetParam().announcement));
    EXPECT_EQ(outcome.status, GetParam().status);
    EXPECT_EQ(outcome.err, "");
    EXPECT_TRUE(outcome.out.starts_with("Chiffres annoncés\n")) << outcome.out;
    // Each line as label and what follows « : », the label's alignment trimmed.
    std::vector<std::pair<std::string, std::string>> lines;
    std::istringstream text(outcome.out);
    for (std::string line; std::getline(text, line);)
        if (const std::size_t colon = line.find(" : "); colon != std::string::npos)
            lines.emplace_back(line.substr(0, line.find_last_not_of(' ', colon) + 1), line.substr(colon + 3));
    for (const auto& expected : GetParam().lines)
        EXPECT_NE(std::ranges::find(lines, expected), lines.end())
            << expected.first << " : " << expected.second << "\n"
            << outcome.out;
}

INSTANTIATE_TEST_SUITE_P(StatedFigures, Checks,
    testing::Values(
        CheckCase{"AllConforming", conformingAnnouncement, 0,
            {{"TAEG", "annoncé 3,28 %, recalculé 3,2783 % : conforme"},
                {"TEG", "annoncé 3,23 %, recalculé 3,2300 % : conforme"},
                {"Taux de période", "annoncé 0,2692 % par mois, recalculé 0,269167 % par mois : conforme"},
                {"Période", "annoncée « mois », l'offre compte par mois : conforme"},
                {"TAEA", "annoncé 0,47 point, recalculé 0,4735 point : conforme"},
                {"Coût du crédit", "annoncé 85\u202f648,06, recalculé 85\u202f648,06 : conforme"},
                {"Montant total dû", "annoncé 305\u202f648,06, recalculé 305\u202f648,06 : conforme"},
                {"Échéance du prêt 2 (PTZ)", "annoncé 666,67, recalculé 666,67 : conforme"},
                {"Bilan", "conforme : 9 chiffres annoncés, sans écart"}}},
        // 3,4 − 3,278257 = +0,121743: more than the decimal's 0,1.
        CheckCase{"TaegOffByMoreThanTheDecimal",
            "taeg = \"3,4 %\"\nteg = \"3,2 %\"\ntaux_periode = 0.269\n"
            "periode = \"mois\"\ntaea = \"0,5 %\"\n",
            1,
            {{"TAEG", "annoncé 3,4 %, recalculé 3,2783 %, soit 3,3 % : écart de +0,1217 point"},
                {"Bilan", "non conforme : 1 écart (5 chiffres annoncés)"}}},
        // 3,2 − 3,278257 = −0,078257: less than the decimal's 0,1.
        CheckCase{"TaegOffByLessThanTheDecimal", "taeg = 3.2\n", 1,
            {{"TAEG",
                "annoncé 3,2 %, recalculé 3,2783 %, soit 3,3 % : écart inférieur à la décimale "
                "(-0,0783 point)"}}},
        // The PTZ's instalment stated as a whole euro: 666,67 is 667; 666 is 0,67 off.
        CheckCase{"PeriodAndInstalmentNotTheOffers",
            "taeg = \"3,28 %\"\ntaux_periode = \"0,27 %\"\nperiode = \"trimestre\"\n"
            "taea = \"0,47 %\"\nmensualite = [\"1 039,31 €\", \"666 €\"]\n",
            1,
            {{"Période", "annoncée « trimestre », l'offre compte par mois : écart"},
                {"Échéance du prêt 2 (PTZ)",
                    "annoncé 666, recalculé 666,67, soit 667 : écart inférieur à la décimale (-0,67)"},
                {"Bilan",
                    "non conforme : 1 écart et 1 écart inférieur à la décimale (6 chiffres annoncés)"}}},
        // Each borrower's TAEA, Python's 0,315436 and 0,157610 points: 0,15 is
        // 0,0076 point off, less than 0,01.
        CheckCase{"EachBorrowersTaea", "taeg = \"3,28 %\"\ntaea = [\"0,32 %\", \"0,15 %\"]\n", 1,
            {{"TAEA (Camille)", "annoncé 0,32 point, recalculé 0,3154 point : conforme"},
                {"TAEA (Dominique)",
                    "annoncé 0,15 point, recalculé 0,1576 point, soit 0,16 point : écart "
                    "inférieur à la décimale (-0,0076 point)"},
                {"Bilan", "non conforme : 1 écart inférieur à la décimale (3 chiffres annoncés)"}}},
        CheckCase{"MissingPeriodRateAndTaea", "teg = \"3,23 %\"\n", 1,
            {{"TEG", "annoncé 3,23 %, recalculé 3,2300 % : conforme"},
                {"Manque", "le taux de période du TEG (R314-2)"}, {"Manque", "la période du TEG (R314-2)"},
                {"Manque", "le TAEA, l'offre proposant une assurance (R314-11)"},
                {"Bilan", "non conforme : 3 mentions manquantes (1 chiffre annoncé)"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The consumer loan of 45 days' first period has a TAEG of 7,915738 % by the
// dates and 7,942773 % in equal months (Python, in ExampleOffers): 7,94 % is
// off by 0,0243 point by the dates, the equal months' at two decimals.
TEST(Checks, SayWhenTheTaegIsTheOneInEqualMonths)
{
    const Outcome outcome = RunProgram({"verifier", "-"}, Environment({"LANG=fr_FR.UTF-8"}),
        OfferWithAnnouncement("taeg = \"7,94 %\"\n", "consommation_45_jours.toml"));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(TextFigure(outcome.out, "\nTAEG "),
        "annoncé 7,94 %, recalculé 7,9157 %, soit 7,92 % : écart de +0,0243 point ; conforme au TAEG en mois "
        "normalisés, 7,9428 %");
}

INSTANTIATE_TEST_SUITE_P(CheckCommandLines, Runs,
    testing::Values(RunCase{"CheckWithoutAnnouncement", {"verifier", "-"}, {}, smallOffer, 0,
                        "Chiffres annoncés\nL'offre n'a pas de table [annonce] : aucun chiffre annoncé à "
                        "vérifier.\n",
                        ""},
        RunCase{"CheckWithoutFile", {"verifier"}, {}, "", 2, "",
            "morvanel-calcul : la commande verifier prend un fichier, et un seul\n"},
        RunCase{"CheckOfAnUnknownKey", {"verifier", "-"}, {}, smallOffer + "[annonce]\ntaux = 3\n", 2, "",
            "morvanel-calcul : « entrée standard », ligne 6, [annonce], clé « taux » : clé inconnue"},
        RunCase{"CheckOfAnOfferWithoutFigures", {"verifier", "-"}, {},
            "[[pret]]\ncapital = 1000\nmensualite = 50\nduree = 12\n", 1, "",
            "morvanel-calcul : Prêt 1 : les échéances données font moins que le capital"}),
    [](const auto& info) { return info.param.name; });

// The arguments of a shell command line of the README: blanks separate them,
// double quotes hold blanks.
std::vector<std::string> ShellWords(std::string_view line)
{
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool inWord = false;
    for (const char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

struct Example {
    std::string command;       // after "$ "
    std::string out;           // the lines shown that the program writes on its standard output
    std::string err;           // those after its name, from its standard error
    std::optional<int> status; // shown by a "$ echo $?" after it; else 1 with an error, 0 without
};

// The console examples of the README's section on the command line.
std::vector<Example> ReadmeExamples()
{
    std::ifstream readme(README_PATH);
    std::vector<Example> examples;
    bool inSection = false;
    bool inBlock = false;
    for (std::string line; std::getline(readme, line);) {
        if (line.starts_with("## "))
            inSection = line.find("morvanel-calcul") != std::string::npos;
        else if (inSection && line.starts_with("```"))
            inBlock = !inBlock && line == "```console";
        else if (inBlock && line == "$ echo $?" && !examples.empty())
            examples.back().status = -1;
        else if (inBlock && !examples.empty() && examples.back().status == -1)
            examples.back().status = std::stoi(line);
        else if (inBlock && line.starts_with("$ "))
            examples.push_back({line.substr(2), {}, {}, {}});
        else if (inBlock && !examples.empty())
            (line.starts_with("morvanel-calcul : ") ? examples.back().err : examples.back().out)
                += line + "\n";
    }
    return examples;
}

// Runs the README's examples as a French user would, and finds what they show.
TEST(Readme, ExamplesShowWhatTheProgramWrites)
{
    const std::vector<Example> examples = ReadmeExamples();
    ASSERT_GE(examples.size(), 4U);
    const std::filesystem::path folder = testing::TempDir();
    std::vector<std::string> files;
    for (const Example& example : examples) {
        std::vector<std::string> words = ShellWords(example.command);
        ASSERT_FALSE(words.empty());
        if (words[0] == "cat") {
            std::ofstream(folder / words.at(1), std::ios::binary) << example.out;
            files.push_back(words[1]);
            continue;
        }
        ASSERT_EQ(words[0], "morvanel-calcul") << example.command;
        words.erase(words.begin());
        for (std::string& word : words) {
            if (std::ranges::find(files, word) != files.end())
                word = (folder / word).string();
        }
        const Outcome outcome = RunProgram(words, Environment({"LANG=fr_FR.UTF-8"}), "");
        EXPECT_EQ(outcome.out, example.out) << example.command;
        EXPECT_EQ(outcome.err, example.err) << example.command;
        EXPECT_EQ(outcome.status, example.status.value_or(example.err.empty() ? 0 : 1)) << example.command;
    }
    for (const std::string& file : files)
        std::filesystem::remove(folder / file);
}

// Tests that limit the memory or count it: the sanitizers' own memory would
// be counted too.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memoryCounted = false;
#else
constexpr bool memoryCounted = true;
#endif

// A file holding text, in a folder of this process's own: ctest runs the
// tests side by side, each in a process of its own.
std::string TestFile(const std::string& name, const std::string& text)
{
    const std::filesystem::path folder
        = std::filesystem::path(testing::TempDir()) / ("morvanel-calcul-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path path = folder / name;
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}

// Lines without a loan or refused, in runs of millions, whatever the threads:
// what lot holds stays within a few megabytes. Its outputs are not kept: the
// peak of a child counts the memory of this process when it was started.
TEST(Bounds, MemoryStaysTheSameWhateverTheLinesAndTheThreads)
{
    if (!memoryCounted)
        GTEST_SKIP() << "the sanitizers' memory would count";
    const std::string header = "nom;capital;mensualite;duree\n";
    const std::vector<std::string> files{
        TestFile("blank_lines.csv", header + std::string(3'000'000, '\n')), [&] {
            std::string refused = header;
            for (int i = 0; i < 1'000'000; ++i)
                refused += "x\n";
            return TestFile("refused_lines.csv", refused);
        }()};
    for (const std::string& file : files) {
        for (const std::string threads : {"1", "64", "1024"}) {
            morvanel::Run run{{"lot", file, "--fils", threads}, Environment({}), ""};
            run.outputsDiscarded = true;
            const Outcome outcome = RunProgram(run);
            EXPECT_EQ(outcome.status, file == files.front() ? 0 : 1);
            EXPECT_LT(outcome.peakKilobytes, 64 * 1024) << file << " --fils " << threads;
        }
        std::filesystem::remove(file);
    }
    std::filesystem::remove(std::filesystem::path(files.front()).parent_path());
}

// A line that never ends is no header, and is read no further.
TEST(Bounds, AnEndlessLineEndsTheCommandAtOnce)
{
    const Outcome outcome = RunProgram({"lot", "/dev/zero"}, Environment({}), "");
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.err,
        "morvanel-calcul : ligne 1 : plus de 1 048 576 caractères sans fin de ligne : ce n'est pas "
        "l'en-tête d'un fichier d'emprunts\n");
}

// A pipe that gives a line and waits gets its row, and its message, at once.
TEST(Bounds, APipeIsAnsweredAsItComes)
{
    for (const std::string threads : {"1", "4"}) {
        morvanel::Run run{
            {"lot", "--fils", threads}, Environment({}), "capital;mensualite;duree\n50000;480;120\n;;\n"};
        run.openUntilLines = 3;
        const Outcome outcome = RunProgram(run);
        EXPECT_TRUE(outcome.answeredWhileOpen) << threads << " " << outcome.out;
        EXPECT_EQ(outcome.err, "morvanel-calcul : ligne 3 : ligne sans emprunt, recopiée vide\n");
    }
}

// Messages that cannot be written are results lost.
TEST(Bounds, MessagesThatCannotBeWrittenAreAnOutputLost)
{
    morvanel::Run run{{"lot"}, Environment({}), "capital;mensualite;duree\n50000;480;120\nx\n"};
    run.errorsToFullDisk = true;
    EXPECT_EQ(RunProgram(run).status, 3);
}

// Memory or threads that cannot be had: a French message and status 2, or
// the work done on the threads there are, and said; never an abort.
TEST(Bounds, ExhaustionEndsInFrench)
{
    if (!memoryCounted)
        GTEST_SKIP() << "the sanitizers map more memory than any limit";
    morvanel::Run fields{{"lot", "--fils", "1"}, Environment({}),
        "capital;mensualite;duree\n" + std::string(1'000'000, ';') + "\n"};
    fields.addressSpaceKilobytes = 25'000; // the fields of a line are views: 16 bytes each
    const Outcome tooManyFields = RunProgram(fields);
    EXPECT_EQ(tooManyFields.status, 2);
    EXPECT_EQ(tooManyFields.err, "morvanel-calcul : la mémoire manque : la commande s'arrête\n");

    std::string loans = "capital;mensualite;duree\n";
    for (int i = 0; i < 20'000; ++i)
        loans += std::to_string(40'000 + i % 1'000) + ";480;120\n";
    const Outcome alone = RunProgram({{"lot", "--fils", "1"}, Environment({}), loans});
    morvanel::Run threads{{"lot", "--fils", "1024"}, Environment({}), loans};
    threads.addressSpaceKilobytes = 300'000;
    const Outcome shortOfThreads = RunProgram(threads);
    EXPECT_EQ(shortOfThreads.signal, 0);
    if (shortOfThreads.status == 2) {
        EXPECT_EQ(shortOfThreads.err, "morvanel-calcul : la mémoire manque : la commande s'arrête\n");
    } else {
        EXPECT_EQ(shortOfThreads.status, 0);
        EXPECT_EQ(shortOfThreads.out, alone.out);
        EXPECT_TRUE(shortOfThreads.err.starts_with("morvanel-calcul : le système n'a lancé que "))
            << shortOfThreads.err;
    }
}

// The example offers' own tables, as offre --tableau --csv writes them (a
// line for the funds' release, the month and the loan of each instalment),
// read back as a bank's: each loan's is the offer's, whatever its
// periodicity, its deferral or its first period.
TEST(BankTable, TheOffersOwnTableIsConforming)
{
    for (const std::string name : {"immobilier_ptz", "consommation_45_jours", "professionnel_trimestriel"}) {
        const std::string offer = std::string(OFFERS_DIR) + "/" + name + ".toml";
        const Outcome table = RunProgram({"offre", offer, "--tableau", "--csv"}, Environment({}), "");
        ASSERT_EQ(table.status, 0) << name;
        const std::string file = TestFile(name + ".csv", table.out);
        const Outcome check = RunProgram({"verifier", offer, "--tableau-banque", file}, Environment({}), "");
        EXPECT_EQ(check.status, 0) << name << check.out;
        const std::string verdict
            = "Verdict               : conforme : le tableau de la banque est celui de l'offre";
        EXPECT_NE(check.out.find(verdict), std::string::npos) << name << check.out;
        EXPECT_EQ(check.out.find("Verdict               : écart"), std::string::npos) << name << check.out;
        std::filesystem::remove(file);
    }
}

// verifier --tableau-banque: 1 000,00 at 12 % over 3 months, r = 1 % a
// month, instalment 340,02 (1000 × 0,01 / (1 − 1,01^−3) = 340,0221…), the
// offer's table 10,00, 6,70 (669,98 × 0,01), 3,37 (336,66 × 0,01) of
// interest; truncated, the bank's 6,69 (6,6998) and 3,36 (336,65 × 0,01 =
// 3,3665).
TEST(BankTable, IsCheckedByVerifier)
{
    const std::string offer = "[[pret]]\ncapital = 1000\ntaux = 12\nduree = 3\n";
    const std::string header = "N°;Échéance;Intérêts;Capital amorti;Capital restant dû\n";
    const std::string same = TestFile("banque_identique.csv",
        header + "1;340,02;10,00;330,02;669,98\n2;340,02;6,70;333,32;336,66\n3;340,03;3,37;336,66;0,00\n");
    const std::string truncated = TestFile("banque_tronquee.csv",
        header + "1;340,02;10,00;330,02;669,98\n2;340,02;6,69;333,33;336,65\n3;340,01;3,36;336,65;0,00\n");
    const std::string note
        = "morvanel-calcul : colonnes lues : « N° » comme numero, « Échéance » comme echeance, "
          "« Intérêts » comme interets, « Capital amorti » comme capital_rembourse, « Capital "
          "restant dû » comme capital_restant\n";
    const auto check = [&](const std::vector<std::string>& arguments) {
        return RunProgram(arguments, Environment({"LANG=fr_FR.UTF-8"}), offer);
    };
    const Outcome identical = check({"verifier", "-", "--tableau-banque", same});
    EXPECT_EQ(identical.status, 0);
    EXPECT_EQ(identical.err, note);
    EXPECT_NE(identical.out.find("\n\nTableau de la banque (« " + same + " »)\n"), std::string::npos)
        << identical.out;
    EXPECT_NE(identical.out.find("Verdict               : conforme : le tableau de la banque est celui de "
                                 "l'offre, au centime\n"),
        std::string::npos)
        << identical.out;
    const Outcome differs = check({"verifier", "--tableau-banque=" + truncated, "-"});
    EXPECT_EQ(differs.status, 1);
    EXPECT_EQ(TextFigure(differs.out, "\nÉcart des intérêts "), "-0,02") << differs.out;
    EXPECT_EQ(TextFigure(differs.out, "\nDiagnostic "),
        "intérêts tronqués au centime au lieu d'être arrondis : cette règle donne au centime les intérêts de "
        "3 "
        "lignes sur 3, celle de l'offre de 1")
        << differs.out;
    // Without the option, no section.
    EXPECT_EQ(check({"verifier", "-"}).out.find("Tableau de la banque"), std::string::npos);

    const Outcome missing = check({"verifier", "-", "--tableau-banque", same + ".absent"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_TRUE(
        missing.err.starts_with("morvanel-calcul : impossible de lire le fichier « " + same + ".absent »"))
        << missing.err;
    const std::string noInterest
        = TestFile("banque_sans_interets.csv", "N°;Échéance;Capital amorti;CRD\n1;1;1;1\n");
    const Outcome unreadable = check({"verifier", "-", "--tableau-banque", noInterest});
    EXPECT_EQ(unreadable.status, 2);
    EXPECT_NE(unreadable.err.find("ligne 1 : il manque la colonne des intérêts"), std::string::npos)
        << unreadable.err;
    const Outcome elsewhere = check({"offre", "-", "--tableau-banque", same});
    EXPECT_EQ(elsewhere.status, 2);
    EXPECT_EQ(elsewhere.err,
        "morvanel-calcul : l'option --tableau-banque ne s'applique pas à la commande offre\nPour l'aide : "
        "morvanel-calcul --help\n");
    const Outcome overwritten = check({"verifier", "-", "--tableau-banque", same, "-o", same});
    EXPECT_EQ(overwritten.status, 2);
    EXPECT_TRUE(overwritten.err.starts_with(
        "morvanel-calcul : le fichier de sortie « " + same + " » est le tableau de la banque"))
        << overwritten.err;
    for (const std::string& file : {same, truncated, noInterest})
        std::filesystem::remove(file);
}

} // namespace
} // namespace morvanel
