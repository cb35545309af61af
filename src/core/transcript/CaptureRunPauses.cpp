#include "core/transcript/CaptureRunPauses.h"

#include "core/capture/CaptureRunSummary.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace nolt::CaptureRunPauses {

namespace {

// Ranges that begin this soon after the previous one ends are joined into it.
constexpr double kJoiningDistance = 0.05;

constexpr std::array<std::string_view, 10> kEventKinds = {
    "gap", "clockRestart", "formatChange", "droppedBuffers", "writeFailure",
    "streamError", "stoppedEarly", "missing", "paused", "resumed"};

std::optional<double> number(const JSONValue::Object& object, std::string_view key) {
    const auto found = object.find(key);
    return found == object.end() ? std::nullopt : found->second.number();
}

struct Event {
    std::string_view kind;
    double startSeconds = 0;
};

// The events of a timeline, or none when one of them is not a valid event, which makes the
// whole summary unreadable.
std::optional<std::vector<Event>> eventsOf(const JSONValue::Array& list) {
    std::vector<Event> events;
    for (const JSONValue& element : list) {
        const JSONValue::Object* event = element.object();
        if (!event) {
            return std::nullopt;
        }
        const auto kind = event->find("kind");
        const std::string* text = kind == event->end() ? nullptr : kind->second.string();
        const std::optional<double> start = number(*event, "startSeconds");
        if (!text || std::find(kEventKinds.begin(), kEventKinds.end(), *text) == kEventKinds.end() || !start ||
            !number(*event, "endSeconds")) {
            return std::nullopt;
        }
        events.push_back({*text, *start});
    }
    return events;
}

std::vector<Range> merged(std::vector<Range> ranges) {
    std::erase_if(ranges, [](const Range& range) { return !(range.startSeconds < range.endSeconds); });
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const Range& a, const Range& b) { return a.startSeconds < b.startSeconds; });
    std::vector<Range> out;
    for (const Range& range : ranges) {
        if (!out.empty() && range.startSeconds <= out.back().endSeconds + kJoiningDistance) {
            out.back().endSeconds = std::max(out.back().endSeconds, range.endSeconds);
        } else {
            out.push_back(range);
        }
    }
    return out;
}

}  // namespace

std::optional<Run> read(const CaptureRunSummary& run) {
    const JSONValue::Object& members = run.members();
    const std::optional<double> startedAt = number(members, "startedAt");
    const auto timeline = members.find("timeline");
    if (!startedAt || timeline == members.end() || timeline->second.isNull()) {
        return std::nullopt;
    }
    const JSONValue::Object* fields = timeline->second.object();
    if (!fields) {
        return std::nullopt;
    }
    const std::optional<double> sessionSeconds = number(*fields, "sessionSeconds");
    const auto events = fields->find("events");
    const auto segments = fields->find("segments");
    if (!sessionSeconds || events == fields->end() || !events->second.array() || segments == fields->end() ||
        !segments->second.array()) {
        return std::nullopt;
    }
    const std::optional<std::vector<Event>> walked = eventsOf(*events->second.array());
    if (!walked) {
        return std::nullopt;
    }
    std::vector<Range> ranges;
    bool open = false;
    double openedAt = 0;
    for (const Event& event : *walked) {
        if (event.kind == "paused" && !open) {
            open = true;
            openedAt = event.startSeconds;
        } else if (event.kind == "resumed" && open) {
            ranges.push_back({openedAt, event.startSeconds});
            open = false;
        }
    }
    if (open) {
        ranges.push_back({openedAt, std::max(openedAt, *sessionSeconds)});
    }
    return Run{Timestamp(*startedAt), merged(std::move(ranges))};
}

}  // namespace nolt::CaptureRunPauses
