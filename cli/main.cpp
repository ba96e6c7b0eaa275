// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of morvanel-calcul: the arguments, the locale's separator and the standard streams.
#include "cli/command_line.h"
#include "cli/decimal_separator.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"
#include "cli/usable_processors.h"

#include <cstdio>
#include <new>
#include <string_view>
#include <system_error>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

int main(int argc, char* argv[])
{
    using namespace morvanel;
#if defined(__GLIBC__)
    // One heap for each processor, not eight: the memory that each heap keeps
    // for itself then stays the same however many threads lot starts.
    mallopt(M_ARENA_MAX, static_cast<int>(UsableProcessors()));
#endif
    // The standard streams over buffers that keep the cause of a failure.
    FileBuffer input(stdin, false);
    FileBuffer output(stdout, false);
    FileBuffer errors(stderr, false);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream err(&errors);
    int status = exitUnusable;
    try {
        const std::vector<std::string_view> arguments(argv + 1, argv + argc);
        status = RunCommandLine(arguments, EnvironmentDecimalSeparator(), {in, out, err});
    } catch (const std::bad_alloc&) {
        Tell(err, "la mémoire manque : la commande s'arrête");
    } catch (const std::system_error&) {
        Tell(err, "le système manque de ressources (fils, mémoire) : la commande s'arrête");
    }
    // Closing the output is its last write, which can fail too.
    if (!output.Close() && status != exitOutputLost)
        status = TellOutputLost(out, err);
    // Messages that could not be written are results lost as well.
    if (!err.flush() && status < exitOutputLost)
        return exitOutputLost;
    return status;
}
