// Computes the reviewed follow-ups list without parsing notes on the main thread: each request
// parses the meetings' notes on the workers (ReviewedFollowUps::candidates, with a cache of
// the actions kept between requests), then, back on the loop, asks about the recordings (the
// player is asked on the main thread) and hands the items to the request's callback.
// A request supersedes those still running: only the newest one publishes.
//
// Threads: the loop's thread; the parsing runs on `workers` with shared meetings that never
// change. Nothing is published once the object is gone. Services must outlive it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/followups/ReviewedFollowUps.h"
#include "app/people/PassagePlayer.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"

namespace nolt {

class MainLoop;
class ThreadPool;

class ReviewedFollowUpsWork {
public:
    // ReviewedFollowUps::candidates, or a stand-in that watches it.
    using Parse = std::function<std::vector<ReviewedFollowUps::Candidate>(
        std::span<const std::shared_ptr<const Meeting>> meetings, bool completed, std::string_view query,
        std::string_view locale, ReviewedFollowUps::ActionCache* cache)>;

    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        // Whether a confirming passage is still saved.
        const PassagePlayer& audio;
        std::string locale;
        Parse parse = ReviewedFollowUps::candidates;
    };

    struct Request {
        std::vector<std::shared_ptr<const Meeting>> meetings;
        bool completed = false;
        std::string query;
    };

    explicit ReviewedFollowUpsWork(Services services);
    ~ReviewedFollowUpsWork();
    ReviewedFollowUpsWork(const ReviewedFollowUpsWork&) = delete;
    ReviewedFollowUpsWork& operator=(const ReviewedFollowUpsWork&) = delete;

    // Starts computing; `publish` gets the items on the loop unless a later request came first.
    void request(Request request, std::function<void(std::vector<ReviewedFollowUps::Item>)> publish);

private:
    struct Cache;

    Task<void> compute(std::uint64_t number, Request request,
                       std::function<void(std::vector<ReviewedFollowUps::Item>)> publish);

    Services services_;
    std::shared_ptr<Cache> cache_;
    std::uint64_t latest_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
