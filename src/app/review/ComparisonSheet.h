// The model comparison sheet of the main window, open while the window's showComparison is
// set: for the meeting selected when it opened, the last two stored results of comparing the
// notes writer with the comparison model, running a comparison, rating a result and adopting
// its notes. It keeps nothing of its own: results live in the meeting, and a comparison keeps
// running (and storing its results) after the sheet is closed.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/review/ModelComparison.h"
#include "core/async/TaskScope.h"

namespace nolt {

class ComparisonSheet {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        AppModel& model;
        ModelComparison& comparison;
        // Set while the sheet is open; the sheet resets it when it closes.
        Published<bool>& showComparison;
    };

    static constexpr std::string_view title = "Compare writing models";
    static constexpr std::string_view explanation =
        "Run both models on the same notes. Rate quality yourself; costs use your saved rates and reported token "
        "counts.";
    static constexpr std::string_view runningText = "Running models…";

    explicit ComparisonSheet(Services services);
    ComparisonSheet(const ComparisonSheet&) = delete;
    ComparisonSheet& operator=(const ComparisonSheet&) = delete;

    bool open() const { return services_.showComparison.get(); }
    Subscriptions observe(const std::function<void()>& onChange) const;

    // The last two results of the meeting, in stored order; none without the meeting.
    std::vector<BenchmarkResult> latest() const;
    // No meeting is busy, this one or another.
    bool canRun() const { return !services_.model.busyID.get(); }
    // This meeting's comparison runs.
    bool running() const;

    void run();
    void rate(const UUID& resultID, std::int64_t rating);
    void use(const UUID& resultID);
    void close() { services_.showComparison.set(false); }

private:
    void opened(bool shown);

    Services services_;
    std::optional<UUID> meetingID_;
    Published<int> revision_{0};
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
