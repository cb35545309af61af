// A meeting nudge notifier, a calendar center and a call nudge controller that keep what the
// nudges ask of them, and let a test answer a notification through the answers the nudges link.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/calendar/NudgeCalendar.h"
#include "app/nudges/CallNudges.h"
#include "app/nudges/NudgeNotifier.h"

namespace nolt::test {

// Records each call in order and shows nothing to the user. A test presets `available` and
// `denied`, then reads the lists.
class FakeNudgeNotifier final : public NudgeNotifier {
public:
    // Holds copies, so a record stays valid after the caller's event and brief are gone.
    struct Posted {
        CalendarEvent event;
        bool followUp = false;
        std::optional<MeetingBrief> brief;
    };

    void install() override { ++installs; }
    bool isAvailable() const override { return available; }
    bool isDenied() const override { return denied; }
    void post(const CalendarEvent& event, bool followUp, const std::optional<MeetingBrief>& brief) override {
        posted.push_back({event, followUp, brief});
    }
    void postCall(const CallNudge& nudge) override { postedCalls.push_back(nudge); }
    void postEnd(const MeetingEndCandidate& candidate) override { postedEnds.push_back(candidate); }
    // Keeps the payload's key and drops the rest.
    void clearStart(const MeetingNudgePayload& nudge) override { clearedStarts.push_back(nudge.key); }
    void remove(const std::string& identifier) override { removed.push_back(identifier); }

    bool available = true;
    bool denied = false;
    int installs = 0;
    std::vector<Posted> posted;
    std::vector<CallNudge> postedCalls;
    std::vector<MeetingEndCandidate> postedEnds;
    std::vector<std::string> clearedStarts;
    std::vector<std::string> removed;
};

class FakeNudgeCalendar final : public NudgeCalendar {
public:
    void start() override { ++starts; }
    const std::vector<CalendarEvent>& events() const override { return today; }
    // The time is ignored, and one event at most is covered: the one whose key the test put in
    // `covered`.
    bool coversStart(const CalendarEvent& event, Timestamp) const override { return covered == event.key(); }
    void markNotesStarted(const CalendarEvent& event) override { notesStarted.push_back(event.key()); }
    // An event in `today` wins over the payload's copy, so a moved or renamed event comes back in
    // its current form. An unknown key yields the fallback only while `fallbackAlive` is set.
    std::optional<CalendarEvent> nudgedEvent(std::string_view key,
                                             const std::optional<CalendarEvent>& fallback) const override {
        for (const CalendarEvent& event : today) {
            if (event.key() == key) return event;
        }
        return fallbackAlive ? fallback : std::nullopt;
    }
    // Stores the key as its own string, since the view may not outlive the call. The fallback
    // event is ignored, as it is in skipStartNudge.
    void snoozeStartNudge(std::string_view key, const std::optional<CalendarEvent>&) override {
        snoozed.emplace_back(key);
    }
    void skipStartNudge(std::string_view key, const std::optional<CalendarEvent>&) override {
        skipped.emplace_back(key);
    }

    std::vector<CalendarEvent> today;
    // Whether a payload's own event has not ended yet.
    bool fallbackAlive = false;
    std::string covered;
    int starts = 0;
    std::vector<std::string> notesStarted;
    std::vector<std::string> snoozed;
    std::vector<std::string> skipped;
};

class FakeCallNudges final : public CallNudges {
public:
    void start() override { ++starts; }
    std::optional<ActiveCall> activeCall(const UUID& callID) const override {
        const auto found = calls.find(callID);
        // The explicit optional gives both branches a common type; std::nullopt and a plain
        // ActiveCall have none.
        return found == calls.end() ? std::nullopt : std::optional<ActiveCall>(found->second);
    }
    // More than a record: it also clears the call from the inherited `context`, which must be
    // linked before a test gets here. Skipping and snoozing leave the context alone.
    void notesStarted(const UUID& callID) override {
        settled.push_back(callID);
        context->clear(callID);
    }
    void notThisCall(const UUID& callID) override { skipped.push_back(callID); }
    void snooze(const UUID& callID) override { snoozed.push_back(callID); }
    // Every kind other than zoom gets the browser's name, and the second argument plays no part.
    std::string displayName(CallAppKind kind, std::string_view) const override {
        return kind == CallAppKind::zoom ? "Zoom" : "Your browser";
    }

    std::map<UUID, ActiveCall> calls;
    int starts = 0;
    std::vector<UUID> settled;
    std::vector<UUID> skipped;
    std::vector<UUID> snoozed;
};

}  // namespace nolt::test
