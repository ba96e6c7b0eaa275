// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of morvanel-calcul: the arguments, the locale's separator and the standard streams.
#include "cli/command_line.h"
#include "cli/decimal_separator.h"
#include "cli/diagnostics.h"
#include "cli/file_streams.h"

#include <cstdio>
#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    using namespace morvanel;
    // The standard streams over buffers that keep the cause of a failure.
    FileBuffer input(stdin, false);
    FileBuffer output(stdout, false);
    std::istream in(&input);
    std::ostream out(&output);
    std::ostream& err = std::cerr;
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const int status = RunCommandLine(arguments, EnvironmentDecimalSeparator(), {in, out, err});
    // Closing the output is its last write, which can fail too.
    if (!output.Close() && status != exitOutputLost)
        return TellOutputLost(out, err);
    return status;
}
