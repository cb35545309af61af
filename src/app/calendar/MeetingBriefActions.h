// The app model's side of meeting briefs and in-app links: the brief of a calendar event from
// the library, whether a meeting has history to brief, showing the brief a start notification
// offers, a three-line summary of a brief by a writer that runs on this machine, and opening a
// "nolt://meeting/<id>" link, at a moment of the meeting when it carries one.
//
// Threads: main thread only; the summary suspends while the writer works.
#pragma once

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/ai/MeetingAIService.h"
#include "app/base/AlertSink.h"
#include "app/base/Published.h"
#include "app/base/WindowRaiser.h"
#include "app/pipeline/PassageFocus.h"
#include "app/store/SavedPassageAudio.h"
#include "app/store/MeetingStore.h"
#include "core/calendar/CalendarEvent.h"
#include "core/notes/MeetingBrief.h"

namespace nolt {

class MeetingBriefActions {
public:
    static constexpr std::string_view eventGone =
        "That meeting is no longer in your calendar, so Nolt has no brief to show.";
    static constexpr std::string_view noLocalWriter =
        "Choose a writer that runs on this computer (the built-in writer or Ollama) to write a brief.";
    static constexpr std::string_view nothingToBrief = "There is nothing to brief yet.";
    static constexpr std::string_view summaryInstructions =
        "You are preparing someone for a meeting that is about to start. Rewrite the brief below as exactly three "
        "lines of plain text, one sentence each, in this order: what was decided last time, what is still open, and "
        "what to expect or watch for. Use only the bullets given; never add names, dates, decisions or facts that "
        "are not in them. Keep a bullet's wording where it is already short. If a section is missing, say so in that "
        "line. No headings, no Markdown, no links.";

    struct Services {
        MeetingStore& store;
        // Whether the passage's saved recording is still available in the meeting.
        const SavedPassageAudio& savedAudio;
        // The calendar's current form of a nudged event (by its key), else the given one.
        std::function<std::optional<CalendarEvent>(std::string_view key, const std::optional<CalendarEvent>&)>
            nudgedEvent;
        // Brings the main window to the front.
        WindowRaiser& window;
        // Writes the summary with Ollama or the built-in writer.
        MeetingAIService& ai;
        AlertSink& alert;
    };

    explicit MeetingBriefActions(Services services) : services_(std::move(services)) {}

    // The event whose brief the main window shows.
    Published<std::optional<CalendarEvent>> preparationEvent;
    Published<std::optional<PassageFocus>> passageFocus;

    MeetingBrief brief(const CalendarEvent& event) const;
    std::optional<CalendarEvent> briefEvent(const UUID& meetingID) const;
    bool hasBriefHistory(const UUID& meetingID) const;
    // "See brief" of a start notification for the event with `key`.
    void showBrief(std::string_view key, const std::optional<CalendarEvent>& payloadEvent);
    // The writing choice, when it writes on this machine.
    std::optional<ModelChoice> briefWriter() const;
    Task<std::expected<std::string, AIError>> writeSummary(MeetingBrief brief);
    // True when the link names a meeting of the library, which is then selected and asked into
    // view (passageFocus), at the passage of its moment when it carries one.
    bool open(std::string_view link);

private:
    Services services_;
};

}  // namespace nolt
