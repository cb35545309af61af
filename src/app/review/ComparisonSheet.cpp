/*
 * Lets a person compare models for the meeting that was selected when the sheet opened. opened()
 * fixes that meeting's id, and reading results, running, rating and adopting all go through it,
 * doing nothing without one.
 */
#include "app/review/ComparisonSheet.h"

#include <utility>

namespace nolt {

ComparisonSheet::ComparisonSheet(Services services) : services_(std::move(services)), tasks_(services_.loop) {
    subscriptions_ += services_.showComparison.observe([this](bool shown) { opened(shown); });
    opened(services_.showComparison.get());
}

void ComparisonSheet::opened(bool shown) {
    meetingID_ = shown ? services_.store.selectedID().get() : std::nullopt;
    // The id is a plain field that nobody can observe, so the raised number tells observers that
    // it may have changed.
    revision_.set(revision_.get() + 1);
}

Subscriptions ComparisonSheet::observe(const std::function<void()>& onChange) const {
    Subscriptions subscriptions;
    subscriptions += revision_.observe([onChange](int) { onChange(); });
    subscriptions += services_.store.meetings().observe([onChange](const MeetingList&) { onChange(); });
    subscriptions += services_.model.busyID.observe([onChange](const std::optional<UUID>&) { onChange(); });
    return subscriptions;
}

std::vector<BenchmarkResult> ComparisonSheet::latest() const {
    const Meeting* meeting = meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
    if (!meeting) return {};
    const std::vector<BenchmarkResult>& all = meeting->benchmarks;
    // With five stored results this returns the fourth and fifth; with two or fewer, all of them.
    return {all.size() > 2 ? all.end() - 2 : all.begin(), all.end()};
}

// The id is tested first because two empty optionals compare equal, which would report an idle app
// as running.
bool ComparisonSheet::running() const { return meetingID_ && services_.model.busyID.get() == meetingID_; }

void ComparisonSheet::run() {
    if (meetingID_ && canRun()) tasks_.spawn(services_.comparison.compare(*meetingID_));
}

void ComparisonSheet::rate(const UUID& resultID, std::int64_t rating) {
    if (meetingID_) services_.comparison.rateBenchmark(*meetingID_, resultID, rating);
}

void ComparisonSheet::use(const UUID& resultID) {
    const Meeting* meeting = meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
    if (meeting) services_.comparison.useBenchmark(*meetingID_, resultID, meeting->enhancedNotes);
}

}  // namespace nolt
