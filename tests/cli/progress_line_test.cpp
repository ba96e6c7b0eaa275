// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the line of progress, on a clock of the test's own.
#include "cli/progress_line.h"

#include <gtest/gtest.h>

#include <sstream>

namespace morvanel {
namespace {

using namespace std::chrono_literals;

class Progress : public testing::Test {
protected:
    std::chrono::steady_clock::time_point at;
    std::ostringstream err;
    ProgressLine line{err, 1'000'000, [this] { return at; }};
};

// Nothing in the first second: short work shows no progress.
TEST_F(Progress, IsDrawnOnceTheWorkHasTakenASecond)
{
    at += 900ms;
    line.Update(900'000, 20'000);
    EXPECT_EQ(err.str(), "");
    at += 100ms + 1s;
    line.Update(400'000, 50'000);
    EXPECT_EQ(err.str(), "\r\x1b[Kmorvanel-calcul : 40 % lu, 25000 emprunts par seconde, encore 3 s");
}

TEST_F(Progress, IsDrawnOverItselfAFewTimesASecond)
{
    at += 2s;
    line.Update(500'000, 1'000);
    at += 100ms;
    line.Update(510'000, 1'100);
    EXPECT_EQ(err.str(), "\r\x1b[Kmorvanel-calcul : 50 % lu, 500 emprunts par seconde, encore 2 s");
    at += 900ms;
    line.Update(750'000, 3'000);
    EXPECT_EQ(err.str(),
        "\r\x1b[Kmorvanel-calcul : 50 % lu, 500 emprunts par seconde, encore 2 s"
        "\r\x1b[Kmorvanel-calcul : 75 % lu, 1000 emprunts par seconde, encore 1 s");
}

// Taken away before a message and at the end, drawn again after a message.
TEST_F(Progress, IsTakenAwayAndDrawnAgain)
{
    line.Hide();
    line.Show();
    EXPECT_EQ(err.str(), "") << "nothing drawn yet";
    at += 4s;
    line.Update(1'000'000, 8'000);
    err.str("");
    line.Hide();
    EXPECT_EQ(err.str(), "\r\x1b[K");
    line.Hide();
    line.Show();
    EXPECT_EQ(err.str(), "\r\x1b[K\r\x1b[Kmorvanel-calcul : 100 % lu, 2000 emprunts par seconde, encore 0 s");
}

} // namespace
} // namespace morvanel
