// SPDX-License-Identifier: GPL-3.0-or-later
// Names the rows of the tests' tables in GoogleTest's lists.
#pragma once

#include <concepts>
#include <ostream>
#include <string_view>

namespace morvanel::test {

// Prints a row of a test table by its name, for GoogleTest's test lists. Bring
// it in with "using test::PrintTo;" where the row types are declared.
template <typename Row>
requires requires(const Row& row)
{
    {
        row.name
        } -> std::convertible_to<std::string_view>;
}
void PrintTo(const Row& row, std::ostream* out)
{
    *out << row.name;
}

} // namespace morvanel::test
