// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the processors that the process may run on.
#include "cli/usable_processors.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <thread>

namespace morvanel {
namespace {

// A thread kept to one processor, as taskset -c 0 keeps a program, counts one.
TEST(UsableProcessors, AreThoseOfTheAffinity)
{
    std::size_t counted = 0;
    std::thread([&counted] {
        cpu_set_t all;
        ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &all)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
        counted = UsableProcessors();
    }).join();
    EXPECT_EQ(counted, 1U);
    EXPECT_GE(UsableProcessors(), 1U);
}

} // namespace
} // namespace morvanel
