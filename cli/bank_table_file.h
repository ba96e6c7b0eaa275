// SPDX-License-Identifier: GPL-3.0-or-later
// A bank's table as its site or a spreadsheet exports it: the header read by
// its words, then one line per instalment, read as lot reads its files.
#pragma once

#include "calc/bank_table.h"

#include <istream>
#include <string>
#include <vector>

namespace morvanel {

// The columns of a bank's table, in the order a header text gives them.
enum class BankColumn { Number, Date, Payment, Interest, CapitalRepaid, CapitalOwed, Insurance, Loan };

// A bank's table as read, or the French message of the first thing that
// cannot be.
struct BankTableReading {
    std::vector<BankRow> rows;
    std::vector<std::string> notes; // how it was read: its encoding, its columns, the lines passed over
    std::string error; // « le fichier « banque.csv », ligne 4, colonne « Intérêts » : … »
};

// Reads a bank's table from in, named inputName in messages (« le fichier
// « banque.csv » »): in UTF-8 with or without its byte order mark, or in
// Windows-1252, its lines ended by LF, CR LF or CR, its separator « ; », a
// tab or « , » as the header or a first line « sep=; » gives it, its amounts
// written as lot reads them (« 1 234,56 », « 1234.56 € »). The header names,
// by their words and whatever their case and accents, the instalment's number
// (« N° », « Échéance n° ») or its date (« Date d'échéance »), the instalment
// (« Échéance », « Mensualité »), the interest, the capital repaid (« Capital
// amorti », « Amortissement »), the capital owed after it (« Capital restant
// dû », « CRD »), optionally the insurance and the loan's number in the offer
// (« Prêt », for a table of several loans); other columns are passed over.
// Blank lines, lines of a total or a year's subtotal (a field beginning with
// « Total », « Sous-total », « Cumul » or « Année ») and lines with no instalment (the funds'
// release: numbered 0, or without a number and with no amount paid) are
// passed over.
BankTableReading ReadBankTable(std::istream& in, const std::string& inputName);

} // namespace morvanel
