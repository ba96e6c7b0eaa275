// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the ordered pipeline: the results in order within its bounds, and
// a stage that throws.
#include "cli/ordered_pipeline.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace morvanel {
namespace {

// Items 0 to count - 1, each weighing weight, their squares consumed; the
// stage named throws at item 5.
struct Squares {
    int count = 200;
    std::size_t weight = 10;
    std::string throwing;
    int waitFor = 0; // the first consume waits, 5 s at most, for this many items produced
    std::vector<int> consumed;
    std::atomic<int> produced = 0;
    std::atomic<std::size_t> held = 0; // the weight between produce and consume
    std::size_t mostHeld = 0;

    PipelineStages<int, int> Stages()
    {
        PipelineStages<int, int> stages;
        stages.produce = [this]() -> std::optional<int> {
            if (produced == count)
                return {};
            if (throwing == "produce" && produced == 5)
                throw std::runtime_error("produce");
            held += weight;
            return produced++;
        };
        stages.transform = [this](int& item) {
            if (throwing == "transform" && item == 5)
                throw std::runtime_error("transform");
            return item * item;
        };
        stages.consume = [this](int& result) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (consumed.empty() && produced < waitFor && std::chrono::steady_clock::now() < until)
                std::this_thread::yield();
            if (throwing == "consume" && consumed.size() == 5)
                throw std::runtime_error("consume");
            mostHeld = std::max<std::size_t>(mostHeld, held);
            held -= weight;
            consumed.push_back(result);
            return true;
        };
        stages.weigh = [this](const int&) { return weight; };
        return stages;
    }
};

TEST(OrderedPipeline, ConsumesInOrderWithinItsBytes)
{
    for (const std::size_t threads : {1U, 3U, 16U}) {
        Squares squares;
        const PipelineBounds bounds{threads, 64, 35};
        EXPECT_EQ(RunOrderedPipeline(bounds, squares.Stages()), threads);
        ASSERT_EQ(squares.consumed.size(), 200U);
        for (int i = 0; i < 200; ++i)
            EXPECT_EQ(squares.consumed[static_cast<std::size_t>(i)], i * i);
        // No new item once 35 bytes are held: four of 10 at most.
        EXPECT_LE(squares.mostHeld, 40U) << threads;
    }
}

// Once transformed, an item weighs what its result weighs: results that
// weigh nothing leave room for more items.
TEST(OrderedPipeline, WeighsTheResultsOnceTransformed)
{
    Squares squares;
    squares.waitFor = 20;
    PipelineStages<int, int> stages = squares.Stages();
    stages.weighResult = [](const int&) { return std::size_t{0}; };
    RunOrderedPipeline(PipelineBounds{4, 64, 35}, stages);
    EXPECT_EQ(squares.consumed.size(), 200U);
    EXPECT_GE(squares.mostHeld, 200U) << "twenty items held while their results weigh nothing";
}

// An item heavier than the bound goes through alone.
TEST(OrderedPipeline, TakesAnItemHeavierThanItsBytes)
{
    Squares squares;
    squares.weight = 1000;
    RunOrderedPipeline(PipelineBounds{4, 16, 100}, squares.Stages());
    EXPECT_EQ(squares.consumed.size(), 200U);
    EXPECT_EQ(squares.mostHeld, 1000U);
}

TEST(OrderedPipeline, AStageThatThrowsStopsTheOthersAndReachesTheCaller)
{
    for (const std::string stage : {"produce", "transform", "consume"}) {
        for (const std::size_t threads : {1U, 4U}) {
            Squares squares;
            squares.throwing = stage;
            try {
                RunOrderedPipeline(PipelineBounds{threads, 8, 0}, squares.Stages());
                ADD_FAILURE() << stage << " did not throw";
            } catch (const std::runtime_error& error) {
                EXPECT_EQ(error.what(), stage);
            }
            EXPECT_LE(squares.consumed.size(), 5U) << stage << threads;
            EXPECT_LT(squares.produced, 5 + 8 + 1) << stage << threads;
        }
    }
}

} // namespace
} // namespace morvanel
