// SPDX-License-Identifier: GPL-3.0-or-later
// Three stages over a stream of items: produced one at a time, transformed on
// several threads at once, consumed one at a time in the order produced.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace morvanel {

// How much the pipeline may hold between produce and consume: at most items
// items, and no new one while those held weigh bytes or more (one at least
// goes through, whatever it weighs).
struct PipelineBounds {
    std::size_t threads = 1;
    std::size_t items = 4;
    std::size_t bytes = 0; // no bound on the weight when 0
};

// The pipeline's stages, and what an item weighs while it is in flight: its
// bytes, with about what its transform will hold, until its result weighs
// what that holds, when weighResult is given.
template <typename Item, typename Result> struct PipelineStages {
    std::function<std::optional<Item>()> produce;
    std::function<Result(Item&)> transform;
    std::function<bool(Result&)> consume; // false: stop
    std::function<std::size_t(const Item&)> weigh = [](const Item&) { return std::size_t{0}; };
    std::function<std::size_t(const Result&)> weighResult;
};

// Produces items on the calling thread until produce gives none or consume
// answers false, transforms each on one of the threads and consumes the
// results on a thread of their own, in the order of their items, within the
// bounds, so that memory stays the same however many items come. With one
// thread, the three stages run one after the other on the calling thread.
// When a stage throws, the others stop and the first exception reaches the
// caller once every thread has ended. Returns the threads that transformed:
// fewer than asked when the system could not start them all (one at least,
// which is then the calling thread).
template <typename Item, typename Result>
std::size_t RunOrderedPipeline(const PipelineBounds& bounds, const PipelineStages<Item, Result>& stages)
{
    const auto runAlone = [&stages] {
        for (std::optional<Item> item = stages.produce(); item; item = stages.produce()) {
            Result result = stages.transform(*item);
            if (!stages.consume(result))
                return;
        }
    };
    if (bounds.threads <= 1) {
        runAlone();
        return 1;
    }

    const std::size_t slots = std::max<std::size_t>(bounds.items, 1);
    std::mutex mutex;
    std::condition_variable produced; // an item to transform, or the end
    std::condition_variable finished; // a result to consume, or the end
    std::condition_variable freed;    // room for another item, or the stop
    std::deque<std::pair<std::size_t, Item>> waiting;
    std::vector<std::optional<Result>> results(slots);
    std::vector<std::size_t> weights(slots);
    std::size_t consumed = 0;
    std::size_t heldBytes = 0;
    std::optional<std::size_t> total; // the count of items, once they all came
    bool stopped = false;
    std::exception_ptr failure;

    // A stage that throws stops them all; the first exception is kept.
    const auto fail = [&](std::exception_ptr exception) {
        std::lock_guard lock(mutex);
        if (!failure)
            failure = exception;
        stopped = true;
        produced.notify_all();
        finished.notify_all();
        freed.notify_all();
    };

    const auto work = [&] {
        try {
            for (;;) {
                std::unique_lock lock(mutex);
                produced.wait(lock, [&] { return stopped || !waiting.empty() || total; });
                if (stopped || waiting.empty())
                    return;
                auto [index, item] = std::move(waiting.front());
                waiting.pop_front();
                lock.unlock();
                Result result = stages.transform(item);
                const std::size_t weight = stages.weighResult ? stages.weighResult(result) : 0;
                lock.lock();
                if (stages.weighResult) {
                    heldBytes = heldBytes - weights[index % slots] + weight;
                    weights[index % slots] = weight;
                    freed.notify_all();
                }
                results[index % slots] = std::move(result);
                finished.notify_all();
            }
        } catch (...) {
            fail(std::current_exception());
        }
    };

    const auto consumeInOrder = [&] {
        try {
            for (std::size_t index = 0;; ++index) {
                std::unique_lock lock(mutex);
                finished.wait(
                    lock, [&] { return stopped || results[index % slots] || (total && index >= *total); });
                if (stopped || !results[index % slots])
                    return;
                Result result = std::move(*results[index % slots]);
                results[index % slots].reset();
                lock.unlock();
                const bool goOn = stages.consume(result);
                lock.lock();
                consumed = index + 1;
                heldBytes -= weights[index % slots];
                stopped = stopped || !goOn;
                freed.notify_all();
                if (stopped) {
                    produced.notify_all();
                    return;
                }
            }
        } catch (...) {
            fail(std::current_exception());
        }
    };

    // The threads the system gives; the calling thread goes on alone when
    // it gives none, or no thread to consume.
    std::vector<std::jthread> workers;
    workers.reserve(bounds.threads);
    std::optional<std::jthread> consumer;
    try {
        consumer.emplace(consumeInOrder);
        for (std::size_t i = 0; i < bounds.threads; ++i)
            workers.emplace_back(work);
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    if (!consumer || workers.empty()) {
        {
            std::lock_guard lock(mutex);
            total = 0;
        }
        finished.notify_all();
        consumer.reset();
        runAlone();
        return 1;
    }

    // The calling thread produces: a read that waits for its input waits
    // here, as it would with one thread.
    std::size_t index = 0;
    try {
        for (;; ++index) {
            {
                std::unique_lock lock(mutex);
                freed.wait(lock, [&] {
                    return stopped
                        || (index - consumed < slots
                            && (index == consumed || bounds.bytes == 0 || heldBytes < bounds.bytes));
                });
                if (stopped)
                    break;
            }
            std::optional<Item> item = stages.produce();
            if (!item)
                break;
            const std::size_t weight = stages.weigh(*item);
            std::lock_guard lock(mutex);
            weights[index % slots] = weight;
            heldBytes += weight;
            waiting.emplace_back(index, std::move(*item));
            produced.notify_one();
        }
    } catch (...) {
        fail(std::current_exception());
    }
    {
        std::lock_guard lock(mutex);
        total = index;
    }
    produced.notify_all();
    finished.notify_all();
    const std::size_t started = workers.size();
    workers.clear();
    consumer.reset();
    if (failure)
        std::rethrow_exception(failure);
    return started;
}

} // namespace morvanel
