// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the messages when no rate can be computed.
#include "calc/failure_texts.h"

#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

namespace morvanel {
namespace {

struct MessageCase {
    RateStatus status;
    const char* entryToChange; // as the message's second line names it
};

TEST(RateFailureMessage, SaysTheCauseThenTheEntryToChange)
{
    const MessageCase cases[] = {
        {RateStatus::ZeroCapital, "capital emprunté"},
        {RateStatus::ZeroDuration, "durée"},
        {RateStatus::ZeroPayment, "mensualité"},
        {RateStatus::PowerVanishes, "signe du capital"},
        {RateStatus::ChargesTooSmall, "mensualité"},
        {RateStatus::PassLimit, "mensualité"},
        {RateStatus::NotFinite, "capital, la mensualité et la durée"},
    };
    std::set<std::string_view> distinct;
    for (const MessageCase& c : cases) {
        const std::string_view message = RateFailureMessage(c.status);
        const auto lineBreak = message.find("\r\n");
        ASSERT_NE(lineBreak, std::string_view::npos) << message;
        EXPECT_EQ(message.find('\n', lineBreak + 2), std::string_view::npos) << message;
        EXPECT_NE(message.substr(lineBreak).find(c.entryToChange), std::string_view::npos) << message;
        distinct.insert(message);
    }
    EXPECT_EQ(distinct.size(), std::size(cases));
    EXPECT_TRUE(RateFailureMessage(RateStatus::Found).empty());
}

TEST(EntryRangeMessage, NamesTheFirstEntryOutOfRange)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    LoanFigures figures;
    figures.capital = 50'000;
    figures.payment = 480;
    figures.months = 1e308;
    EXPECT_TRUE(EntryRangeMessage(figures).empty());

    figures.months = infinity;
    EXPECT_TRUE(EntryRangeMessage(figures).starts_with("La durée de l'emprunt est trop longue"));
    figures.payment = infinity;
    EXPECT_TRUE(EntryRangeMessage(figures).starts_with("La mensualité est trop grande"));
    figures.capital = infinity;
    EXPECT_TRUE(EntryRangeMessage(figures).starts_with("Le capital emprunté est trop grand"));
}

struct SignCase {
    const char* name;
    double capital;
    double payment;
    double months;
    const char* told; // the message's first line; empty: nothing is told
};

// Zero is the rate search's to tell (RateStatus::ZeroCapital and its kind).
TEST(EntryRangeMessage, NamesTheFirstEntryBelowZero)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const SignCase cases[] = {
        {"NegativeCapital", -200'000, 1'154.79, 240, "Le capital emprunté doit être positif."},
        {"NegativePayment", 200'000, -1'154.79, 240, "La mensualité doit être positive."},
        {"NegativeDuration", 200'000, 1'154.79, -240, "La durée de l'emprunt doit être positive."},
        {"AllNegative", -1, -1, -1, "Le capital emprunté doit être positif."},
        {"NegativePaymentBeforeTooLong", 1, -1, infinity, "La mensualité doit être positive."},
        {"CapitalBeyondADoubleBelowZero", -infinity, 480, 120, "Le capital emprunté doit être positif."},
        {"SmallestNegativePayment", 50'000, -4.9e-324, 120, "La mensualité doit être positive."},
        {"ZerosAreNotTold", 0, 0, 0, ""},
        {"NegativeZeroIsZero", -0.0, -0.0, -0.0, ""},
    };
    for (const SignCase& c : cases) {
        LoanFigures figures;
        figures.capital = c.capital;
        figures.payment = c.payment;
        figures.months = c.months;
        const std::string_view message = EntryRangeMessage(figures);
        EXPECT_EQ(message.substr(0, message.find("\r\n")), c.told) << c.name;
        if (!message.empty()) {
            EXPECT_NE(message.find("\r\nSaisissez "), std::string_view::npos) << c.name;
        }
    }
}

} // namespace
} // namespace morvanel
