/*
 * Builds briefs from the store's meetings and turns requests to show something into published
 * values: preparationEvent for a brief, passageFocus for a link. Reading methods leave the store
 * alone, while open() changes the selection. Summaries go only to a writer that briefWriter()
 * accepts.
 */
#include "app/calendar/MeetingBriefActions.h"

#include "app/pipeline/MeetingLinks.h"
#include "app/writers/OnDeviceWriter.h"
#include "core/diagnostics/NoltLink.h"
#include "core/text/Whitespace.h"

namespace nolt {

MeetingBrief MeetingBriefActions::brief(const CalendarEvent& event) const {
    const SavedPassageAudio& audio = services_.savedAudio;
    return MeetingBrief::build(MeetingBrief::Subject::fromEvent(event), services_.store.meetings().get(),
                               [&audio](const Meeting& meeting, const TranscriptSegment& passage) {
                                   return audio.hasSavedAudio(passage, meeting);
                               });
}

std::optional<CalendarEvent> MeetingBriefActions::briefEvent(const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    return meeting ? MeetingLinks::briefEvent(*meeting) : std::nullopt;
}

bool MeetingBriefActions::hasBriefHistory(const UUID& meetingID) const {
    const Meeting* meeting = services_.store.meeting(meetingID);
    // No subject, either because the meeting is gone or because none can be made from it, counts
    // as no history.
    const std::optional<MeetingBrief::Subject> subject =
        meeting ? MeetingBrief::Subject::fromMeeting(*meeting) : std::nullopt;
    return subject && !MeetingBrief::related(*subject, services_.store.meetings().get(), 1).empty();
}

void MeetingBriefActions::showBrief(std::string_view key, const std::optional<CalendarEvent>& payloadEvent) {
    // The calendar's answer comes first, and the event carried by the notification is the
    // fallback. The alert therefore appears only when both are empty.
    std::optional<CalendarEvent> event = services_.nudgedEvent(key, payloadEvent);
    if (!event) event = payloadEvent;
    if (!event) {
        services_.alert.showAlert(std::string(eventGone));
        return;
    }
    preparationEvent.set(std::move(event));
    services_.window.activate();
}

std::optional<ModelChoice> MeetingBriefActions::briefWriter() const {
    const ModelChoice& writing = services_.store.settings().get().device.writing;
    // A list of accepted providers: one that isn't named here, including one added later, counts
    // as not local, and writeSummary() then sends it nothing.
    switch (writing.provider().value()) {
        case AIProvider::ollama:
        case AIProvider::embeddedLlama:
        case AIProvider::systemLanguageModel: return writing;
        default: return std::nullopt;
    }
}

Task<std::expected<std::string, AIError>> MeetingBriefActions::writeSummary(MeetingBrief brief) {
    // Both refusals come before a writer is called. The missing writer is checked first, so that
    // is the message shown when there is nothing to brief either.
    const std::optional<ModelChoice> writer = briefWriter();
    if (!writer) co_return std::unexpected(AIError::providerMessage(std::string(noLocalWriter)));
    std::optional<std::string> markdown = brief.markdown();
    if (!markdown) co_return std::unexpected(AIError::providerMessage(std::string(nothingToBrief)));
    std::string instructions(summaryInstructions);
    // Only a starting value, as the type needs one; both branches below replace it.
    std::expected<AIResult, AIError> written = std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    if (writer->provider() == AIProvider::systemLanguageModel) {
        written = co_await OnDeviceWriter::answerOnDevice(std::move(instructions), std::move(*markdown));
    } else {
        written = co_await services_.ai.complete(std::move(instructions), std::move(*markdown), *writer);
    }
    if (!written) co_return std::unexpected(written.error());
    const std::string_view text = Whitespace::trimmed(written->text);
    // An answer of nothing but spaces or line breaks is treated as a failure, so a successful
    // result always holds text.
    if (text.empty()) co_return std::unexpected(AIError::of(AIError::Kind::invalidResponse));
    co_return std::string(text);
}

bool MeetingBriefActions::open(std::string_view link) {
    const std::optional<UUID> id = NoltLink::meetingID(link);
    const Meeting* meeting = id ? services_.store.meeting(*id) : nullptr;
    // Returns before the selection or focus is touched, so a link that names no known meeting
    // leaves the window as it was.
    if (!meeting) return false;
    services_.store.select(*id);
    const std::optional<double> seconds = NoltLink::seconds(link);
    // Looked up again because the earlier pointer was taken before select() ran on the store; the
    // passage search below uses the fresh one.
    meeting = services_.store.meeting(*id);
    // Tests whether the link has a moment, not its value: a link at 0 seconds still goes on to
    // look for a passage.
    if (!seconds || !meeting) {
        // The meeting alone is brought into view: selecting it shows nothing new when it was
        // already selected while the window showed something else.
        passageFocus.set(PassageFocus{*id, std::nullopt, false});
        return true;
    }
    passageFocus.set(PassageFocus{*id, MeetingLinks::passageAt(*meeting, *seconds), true});
    return true;
}

}  // namespace nolt
