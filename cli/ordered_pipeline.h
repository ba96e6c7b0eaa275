// SPDX-License-Identifier: GPL-3.0-or-later
// Three stages over a stream of items: produced one at a time, transformed on
// several threads at once, consumed one at a time in the order produced.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace morvanel {

// Produces items on the calling thread until produce gives none or consume
// answers false, transforms each on one of the threads and consumes the
// results on a thread of their own, in the order of their items. At most
// inFlight items are between produce and consume at once, so that memory stays
// the same however many items come. With one thread, the three stages run one
// after the other on the calling thread.
template <typename Item, typename Result>
void RunOrderedPipeline(std::size_t threads, std::size_t inFlight,
    const std::function<std::optional<Item>()>& produce, const std::function<Result(Item&)>& transform,
    const std::function<bool(Result&)>& consume)
{
    if (threads <= 1) {
        for (std::optional<Item> item = produce(); item; item = produce()) {
            Result result = transform(*item);
            if (!consume(result))
                return;
        }
        return;
    }

    std::mutex mutex;
    std::condition_variable produced; // an item to transform, or the end
    std::condition_variable finished; // a result to consume, or the end
    std::condition_variable freed;    // room for another item, or the stop
    std::deque<std::pair<std::size_t, Item>> waiting;
    std::vector<std::optional<Result>> results(inFlight);
    std::size_t consumed = 0;
    std::optional<std::size_t> total; // the count of items, once they all came
    bool stopped = false;

    std::vector<std::jthread> workers;
    for (std::size_t i = 0; i < threads; ++i) {
        workers.emplace_back([&] {
            for (;;) {
                std::unique_lock lock(mutex);
                produced.wait(lock, [&] { return stopped || !waiting.empty() || total; });
                if (stopped || waiting.empty())
                    return;
                auto [index, item] = std::move(waiting.front());
                waiting.pop_front();
                lock.unlock();
                Result result = transform(item);
                lock.lock();
                results[index % inFlight] = std::move(result);
                finished.notify_all();
            }
        });
    }

    std::jthread consumer([&] {
        for (std::size_t index = 0;; ++index) {
            std::unique_lock lock(mutex);
            finished.wait(lock, [&] { return results[index % inFlight] || (total && index >= *total); });
            if (!results[index % inFlight])
                return;
            Result result = std::move(*results[index % inFlight]);
            results[index % inFlight].reset();
            lock.unlock();
            const bool goOn = consume(result);
            lock.lock();
            consumed = index + 1;
            stopped = !goOn;
            freed.notify_all();
            if (stopped) {
                produced.notify_all();
                return;
            }
        }
    });

    // The calling thread produces: a read that waits for its input waits
    // here, as it would with one thread.
    std::size_t index = 0;
    for (;; ++index) {
        {
            std::unique_lock lock(mutex);
            freed.wait(lock, [&] { return stopped || index - consumed < inFlight; });
            if (stopped)
                break;
        }
        std::optional<Item> item = produce();
        if (!item)
            break;
        std::lock_guard lock(mutex);
        waiting.emplace_back(index, std::move(*item));
        produced.notify_one();
    }
    {
        std::lock_guard lock(mutex);
        total = index;
    }
    produced.notify_all();
    finished.notify_all();
    // The threads end, and are joined, as they go out of scope.
}

} // namespace morvanel
