// SPDX-License-Identifier: GPL-3.0-or-later
// The entry point of morvanel-calcul: the arguments, the locale's separator and the standard streams.
#include "cli/command_line.h"
#include "cli/decimal_separator.h"

#include <iostream>
#include <string_view>
#include <vector>

int main(int argc, char* argv[])
{
    std::ios::sync_with_stdio(false);
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    return morvanel::RunCommandLine(
        arguments, morvanel::EnvironmentDecimalSeparator(), {std::cin, std::cout, std::cerr});
}
