// The sentences that put a title or a name from outside Nolt into a text a person reads, one row
// each: a title that reverses what follows it (U+202E) and cuts what a screen reader reads (NUL)
// shows in each as itself, cleaned and isolated; and a title stored before imports cleaned
// titles is shown cleaned in the list.
#include <gtest/gtest.h>

#include <functional>

#include "app/ai/APIKeyState.h"
#include "app/ask/LibraryAskTexts.h"
#include "app/audioimport/TranscriptSidecar.h"
#include "app/calendar/MeetingPreparation.h"
#include "app/capture/AudioRouteSnapshot.h"
#include "app/cost/StorageOverview.h"
#include "app/exports/ExportAlert.h"
#include "app/exports/MarkdownExportCommands.h"
#include "app/followups/FollowUpReminderExport.h"
#include "app/library/EnhancedNote.h"
#include "app/nudges/NudgeTexts.h"
#include "app/onboarding/SetupFlow.h"
#include "app/people/PersonConversationsEditor.h"
#include "app/playback/SavedAudioSource.h"
#include "app/recorder/RecorderImportedHeader.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/store/MeetingSearch.h"
#include "core/assistant/AssistantRequestApplier.h"
#include "core/storage/StorageNotices.h"
#include "segments/ImportError.h"

namespace nolt {
namespace {

// The NUL is appended as a char because a literal holding it would end there when turned into a
// std::string, losing the "x". The "x" behind it shows whether text after the NUL survives.
const std::string kHostile = std::string("Q3 \u202Eplan") + '\0' + "x";
// Both controls are dropped with nothing put in their place, so "plan" and "x" join. U+2068 and
// U+2069 are the marks that open and close an isolate, which keeps a title's direction from
// affecting the words around it.
const std::string kShown = "\u2068Q3 planx\u2069";

Meeting meetingTitled(const std::string& title) {
    Meeting meeting(Timestamp::fromUnixSeconds(1'780'000'000));
    meeting.title = title;
    return meeting;
}

// The event starts at the same second as the meetings of meetingTitled and lasts 1800 s, half an
// hour.
CalendarEvent eventTitled(const std::string& title) {
    return CalendarEvent{.id = "event",
                         .provider = CalendarProviderKind::google,
                         .accountID = "me",
                         .title = title,
                         .start = Timestamp::fromUnixSeconds(1'780'000'000),
                         .end = Timestamp::fromUnixSeconds(1'780'001'800)};
}

// The meeting takes the id the request names, so the request must carry one. The meeting is a
// copy, and a refused request returns its reason, which then appears in the failing row's output.
std::string assistantSummary(const AssistantRequest& request, Meeting meeting) {
    meeting.id = *request.meetingID;
    auto change = AssistantRequestApplier::apply(request, meeting, Timestamp::fromUnixSeconds(1'780'000'000), true);
    return change ? change->summary : change.error().reason;
}

// Serves two rows, one with the outside text in the device's name and one with it in the event's
// title. The header is dereferenced unchecked, so the meeting needs the recorder origin set here.
// Fixed locale and time zone keep the dates independent of the computer.
RecorderImportedHeader recorderHeader(const std::string& device, const std::string& event) {
    Meeting meeting = meetingTitled("Standup");
    RecorderCaptureOrigin origin;
    origin.deviceKind = "phone";
    origin.deviceName = device;
    meeting.recorderCapture = origin;
    const DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened,
                              TimeZone::utc()};
    return *RecorderImportedHeader::of(meeting, {eventTitled(event)}, dates);
}

// A search by folder lists the meeting's tags in its excerpt.
std::string searchExcerpt(const std::string& tag) {
    FolderDirectory folders;
    folders.folders.emplace_back(UUID::random(), "Work", Timestamp::fromUnixSeconds(1'780'000'000));
    Meeting meeting = meetingTitled("Standup");
    meeting.folderID = folders.folders[0].id;
    meeting.setTags({tag});
    // The folder's name must match the query and the meeting must carry the folder's id, or there
    // is no result and at(0) throws.
    return MeetingSearch::results(MeetingList::of({meeting}), "folder:Work", folders).at(0).excerpt;
}

// A screen reader's label of a note's statement ends in the statement a model wrote.
std::string statementLabel(const std::string& statement) {
    EnhancedNote note{MeetingRenderCache()};
    Meeting meeting = meetingTitled("Standup");
    // The statement has to be a bullet under a heading to come back as a claim row. Joining
    // std::strings keeps its NUL.
    meeting.enhancedNotes = "## Decisions\n- " + statement;
    const EnhancedNote::Playback playback{.hasAudio = [](const TranscriptSegment&) { return true; }};
    for (const EnhancedNote::Row& row : note.rows(meeting, std::nullopt, playback)) {
        if (row.kind == EnhancedNote::Row::Kind::claim) return row.accessibleLabel;
    }
    // Without a claim row the empty label fails the search for the shown title, so the row cannot
    // pass unnoticed.
    return "";
}

TEST(OutsideTextSentences, everySentenceShowsAnOutsideTitleCleanedAndIsolated) {
    const UUID id = UUID::random();
    const Timestamp at = Timestamp::fromUnixSeconds(1'780'000'000);
    // One sentence under test: its name for the failure message, and a function that builds it
    // around the title it is given. A new sentence with outside text needs only a new row.
    struct Row {
        const char* sentence;
        std::function<std::string(const std::string&)> built;
    };
    // Lambdas that use `id` or `at` capture them by reference, which holds because the rows are
    // run before this test returns. Helpers that already take one string are listed directly.
    const std::vector<Row> rows{
        {"an import finished at launch", [](const std::string& t) { return StorageNotices::importFinished(t); }},
        {"an import given back at launch", [](const std::string& t) { return StorageNotices::importRecovered(t); }},
        {"recordings taken into their meeting", [](const std::string& t) { return StorageNotices::importAdded(t, 2); }},
        {"a notice about a meeting",
         [](const std::string& t) { return StorageNotices::aboutMeeting(t, "meetings/X", "Nolt restored it."); }},
        {"an assistant's tag of a meeting",
         [&](const std::string& t) {
             return assistantSummary(AssistantRequest::addTag("plan", id, "Claude", UUID::random(), at),
                                     meetingTitled(t));
         }},
        {"an assistant's new title",
         [&](const std::string& t) {
             // The hostile text is the meeting's present title, not the new one, so the summary
             // has to name the meeting as it was called before the change.
             return assistantSummary(AssistantRequest::setTitle("Renamed", id, "Claude", UUID::random(), at),
                                     meetingTitled(t));
         }},
        {"a call's nudge",
         [](const std::string& t) { return NudgeTexts::callBody(CallNudge{.call = {}, .event = eventTitled(t)}); }},
        {"a meeting starting", [](const std::string& t) { return NudgeTexts::startTitle(eventTitled(t)); }},
        {"a meeting maybe over", [](const std::string& t) { return NudgeTexts::followUpTitle(eventTitled(t)); }},
        {"a recorder's device", [](const std::string& t) { return recorderHeader(t, "Standup").deviceLabel; }},
        {"a calendar event to link", [](const std::string& t) { return recorderHeader("Phone", t).events[0].title; }},
        {"an export's alert", [](const std::string& t) { return ExportAlert::quoted(t); }},
        {"a sound server's device in the route's advice",
         [](const std::string& t) {
             // Only the microphone's name is hostile; the advice has to mention it beside the
             // Bluetooth output.
             return AudioRouteSnapshot::of({{"mic", t}, {"bt.sink", "AirPods"}}).routeAdvice();
         }},
        {"a tag in a search's excerpt", searchExcerpt},
        {"the player's title of a meeting's part",
         [](const std::string& t) { return SavedAudioSource::titled(t, "Microphone"); }},
        {"the player's title of a material's moment",
         [](const std::string& t) { return SavedAudioSource::titled("Standup", t); }},
        {"a provider's refusal of a key",
         [](const std::string& t) { return APIKeyState::withReason(APIKeyState::Kind::invalid, t).message(); }},
        {"the model that writes Ask's answers",
         [](const std::string& t) { return LibraryAskTexts::writerLine(ModelChoice(AIProvider::ollama, t), {}); }},
        {"an export's folder",
         [](const std::string& t) { return MarkdownExportCommands::summaryAlert({}, t).message; }},
        {"the microphone in the setup",
         [](const std::string& t) {
             return SetupFlow(
                        {.soundServer = true, .route = AudioRouteSnapshot::of({{"mic", t}, {"sink", "Speakers"}})})
                 .microphoneStatus()
                 .text;
         }},
        {"the sound output in the setup",
         [](const std::string& t) {
             // The reverse of the row above: the microphone has a plain name and the sink carries
             // the outside text.
             return SetupFlow({.soundServer = true, .route = AudioRouteSnapshot::of({{"mic", "Room"}, {"sink", t}})})
                 .systemAudioStatus()
                 .text;
         }},
        {"a note's statement read aloud", statementLabel},
        {"a task list a follow-up went to",
         [](const std::string& t) { return FollowUpReminderExport::Result{.listName = t}.message(); }},
        {"a brief's way to its meeting",
         [](const std::string& t) { return MeetingPreparation::openHelp({.meetingTitle = t}); }},
        {"deleted audio in the storage ledger",
         [&](const std::string& t) {
             RetentionLedger ledger;
             // The text is both title and path. One cleaned mention satisfies the first check, but
             // the other two search the whole line, so a raw path in it would still fail.
             ledger.entries.push_back({.meetingTitle = t, .relativePath = t, .deletedAt = at, .reason = "manual"});
             const DateFormatter dates{"en_US", DateFormatter::DateStyle::abbreviated,
                                       DateFormatter::TimeStyle::omitted, TimeZone::utc()};
             return StorageOverview::ledgerLines(ledger, dates).at(0);
         }},
        {"a person's conversations",
         [](const std::string& t) {
             return PersonConversationsEditor(ContinuityPerson{.id = UUID::random(), .name = t}, MeetingList{}).title();
         }},
        {"an imported file without audio", [](const std::string& t) { return ImportError::noAudio(t).message(); }},
        {"an imported file that cannot be read",
         [](const std::string& t) { return ImportError::unreadable(t).message(); }},
        {"a provided transcript without text",
         [](const std::string& t) {
             using TranscriptSidecar::SidecarError;
             return SidecarError{.kind = SidecarError::Kind::empty, .name = t}.message();
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sentence);
        const std::string sentence = row.built(kHostile);
        // Finding the title with its marks proves cleaning and isolation together; a cleaned title
        // without the marks fails.
        EXPECT_NE(sentence.find(kShown), std::string::npos) << sentence;
        // Covers the whole sentence, so a second, raw mention of the title is caught even when the
        // first is right.
        EXPECT_EQ(sentence.find("\u202E"), std::string::npos) << sentence;
        // The char overload is needed: "\0" as a C string is empty and would be found at position
        // 0 in every sentence.
        EXPECT_EQ(sentence.find('\0'), std::string::npos) << sentence;
    }
}

TEST(OutsideTextSentences, aTitleStoredWithControlsIsShownCleaned) {
    // Exact equality, so this title must come without isolate marks, unlike the sentences above.
    // The stored title itself still holds the controls; the cleaning happens on display.
    EXPECT_EQ(RecordingTitlePresentation::displayTitle(meetingTitled(kHostile)), "Q3 planx");
    // A title with nothing to clean comes back unchanged.
    EXPECT_EQ(RecordingTitlePresentation::displayTitle(meetingTitled("Standup")), "Standup");
}

}  // namespace
}  // namespace nolt
