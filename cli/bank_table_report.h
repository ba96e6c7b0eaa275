// SPDX-License-Identifier: GPL-3.0-or-later
// The bank's table held against the offer's, in French: the first line that
// differs, how many do, the difference in interest, and what the bank's
// interest was computed by when it is not the offer's rule.
#pragma once

#include "calc/bank_table.h"
#include "cli/offer_check.h"

#include <span>
#include <string>
#include <string_view>

namespace morvanel {

enum class BankTableVerdict {
    Same,      // every line is the offer's to the cent, and no instalment is missing
    Differs,   // a line differs, or the tables have not the same instalments
    NotJudged, // the offer has several loans, and the table is not recognisably one of them
};

// Writes the section at the end of text: its title naming tableName
// (« banque.csv »), the loan compared, the lines of either table, the lines that
// differ and the first of them amount by amount (the bank's, the offer's and
// the difference), the interest of either table and their difference, the
// diagnosis of cli/interest_diagnosis when one fits, and the verdict, amounts
// with the decimal separator given. The offer must be drawn.
BankTableVerdict AppendBankTableCheck(const LoanOffer& offer, const OfferSchedule& schedule,
    std::span<const BankRow> bank, std::string_view tableName, std::string_view decimalSeparator,
    std::string& text);

// The section of verifier: with --tableau-banque, the bank's table read
// (cli/bank_table_file), how it was read said on err, and the section written
// to out; Unusable when the table cannot be read, its message on err. Without
// the option, nothing.
CheckVerdict CheckBankTable(const CheckInput& input, std::ostream& out, std::ostream& err);

} // namespace morvanel
