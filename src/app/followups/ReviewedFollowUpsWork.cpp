/*
 * Gives each request a number and runs it as a coroutine: the parse goes to a worker, and the rest
 * continues on the loop, where an outdated number ends it before the recordings are asked about or
 * the callback is called. The parse jobs share one cache behind a mutex, so overlapping parses
 * take turns.
 */
#include "app/followups/ReviewedFollowUpsWork.h"

#include <map>

#include "core/async/Awaitables.h"
#include "core/base/Mutex.h"
#include "core/base/MutexLock.h"

namespace nolt {

// The parsed actions, shared with the jobs on the workers: two requests' jobs may overlap.
struct ReviewedFollowUpsWork::Cache {
    Mutex mutex;
    ReviewedFollowUps::ActionCache actions GUARDED_BY(mutex);
};

ReviewedFollowUpsWork::ReviewedFollowUpsWork(Services services)
    : services_(std::move(services)), cache_(std::make_shared<Cache>()), tasks_(services_.loop) {}

ReviewedFollowUpsWork::~ReviewedFollowUpsWork() = default;

void ReviewedFollowUpsWork::request(Request request,
                                    std::function<void(std::vector<ReviewedFollowUps::Item>)> publish) {
    tasks_.spawn(compute(++latest_, std::move(request), std::move(publish)));
}

Task<void> ReviewedFollowUpsWork::compute(std::uint64_t number, Request request,
                                          std::function<void(std::vector<ReviewedFollowUps::Item>)> publish) {
    // The job holds its own copies and a share of the cache instead of `this`, so a parse that is
    // still running when this object is destroyed keeps what it uses alive.
    auto parse = [parse = services_.parse, cache = cache_, meetings = request.meetings, completed = request.completed,
                  query = request.query, locale = services_.locale] {
        MutexLock lock(cache->mutex);
        return parse(meetings, completed, query, locale, &cache->actions);
    };
    const std::vector<ReviewedFollowUps::Candidate> candidates = co_await runOn(services_.workers, std::move(parse));
    // With requests 1 and 2 under way latest_ is 2, so request 1 stops here even if its parse
    // finishes last.
    if (number != latest_) co_return;
    // Each recording's file is looked at once per computation.
    std::map<std::string, bool> answers;
    const ReviewedFollowUps::HasAudio cached = [this, &answers](const TranscriptSegment& passage,
                                                                const Meeting& meeting) {
        const std::string key = meeting.id.text() + ":" + passage.audioArtifactID.text();
        const auto known = answers.find(key);
        if (known != answers.end()) return known->second;
        const bool playable = services_.audio.hasSavedAudio(passage, meeting);
        answers.emplace(key, playable);
        return playable;
    };
    publish(ReviewedFollowUps::confirmed(candidates, request.completed, cached));
}

}  // namespace nolt
