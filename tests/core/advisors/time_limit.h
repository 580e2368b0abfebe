#pragma once

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

// Runs `work` on a thread of its own and waits at most `limit`. A run that
// does not finish is left behind (the test program ends it on exit) and
// reported as no result, so that a search that never ends fails its test
// instead of hanging the suite. `work` must own everything it uses.
template <class F>
auto runWithinTimeLimit(F work, std::chrono::seconds limit = std::chrono::seconds(5))
    -> std::optional<decltype(work())> {
    using R = decltype(work());
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    std::thread([task] { (*task)(); }).detach();
    if (result.wait_for(limit) != std::future_status::ready)
        return std::nullopt;
    return result.get();
}
