#include "app/assistant/MeetingIntentService.h"

#include <algorithm>

#include "app/assistant/MeetingRecap.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/store/LibraryActivity.h"

namespace nolt {

namespace {

constexpr std::string_view busyLibrary = "Nolt is backing up or restoring the library. Try again when it finishes.";
constexpr std::string_view alreadyRecording = "Nolt is already recording.";
constexpr std::string_view checkingAudio = "Nolt is running its recording check. Try again when it finishes.";
constexpr std::string_view noMeeting =
    "No meeting with that id. It may have been deleted, or it is the demo meeting, which Shortcuts never read.";
constexpr std::string_view notAMeeting = "That isn't a Nolt meeting.";
constexpr std::string_view noLongerThere = "That meeting is no longer in the library.";

MeetingIntentService::Answer refused(std::string_view sentence) {
    return {.refusal = std::string(sentence)};
}

}  // namespace

MeetingIntentService::MeetingIntentService(MainLoop& loop, Services services)
    : services_(std::move(services)), tasks_(loop) {}

MeetingIntentService::Entity MeetingIntentService::entity(const Meeting& meeting) {
    return {.id = meeting.id.text(),
            .title = meeting.title,
            .date = meeting.startedAt.value_or(meeting.createdAt).iso8601().value_or(""),
            .link = "nolt://meeting/" + meeting.id.text()};
}

MeetingIntentService::Answer MeetingIntentService::startNotes(const std::optional<std::string>& title) {
    AppModel& model = services_.model;
    MeetingStore& store = services_.store;
    if (const std::optional<UUID> active = model.activeID.get()) {
        if (const Meeting* meeting = store.meeting(*active)) {
            return {.meetings = {entity(*meeting)},
                    .dialog = "Nolt is already taking notes for " + meeting->title + "."};
        }
    }
    if (store.libraryOperation().get()) return refused(busyLibrary);
    if (model.startingID.get() || model.stoppingID.get()) return refused(alreadyRecording);
    if (model.diagnosticRunning.get()) return refused(checkingAudio);
    const std::optional<UUID> created = services_.createMeeting();
    if (!created) return refused(busyLibrary);
    if (title) store.modify(*created, [&](Meeting& meeting) { meeting.title = *title; }, MeetingStore::SaveTiming::immediate);
    model.alert.set(std::nullopt);
    model.requestStart(*created);
    const Meeting* meeting = store.meeting(*created);
    if (!meeting) return refused(notReady);
    const Entity made = entity(*meeting);
    if (model.showingRecordingSetup.get() && model.pendingRecordingID.get() == *created) {
        return {.meetings = {made},
                .dialog = "Nolt opened Recording Setup for " + made.title + ". Recording starts when you finish it."};
    }
    // The meeting stays in the library; the model said why it does not start.
    if (const std::optional<std::string>& why = model.alert.get()) return refused(*why);
    return {.meetings = {made}, .dialog = "Taking notes for " + made.title + "."};
}

MeetingIntentService::Answer MeetingIntentService::stopNotes() {
    AppModel& model = services_.model;
    const std::optional<UUID> active = model.activeID.get();
    if (!active) return Answer{.dialog = "Nolt isn't taking notes right now."};
    const UUID id = *active;
    // The stop saves the recording and then has its notes written, long after the answer.
    tasks_.spawn(model.stop(RecordingStopIntent::keep, true));
    Answer answer;
    std::string title = "the meeting";
    if (const Meeting* meeting = services_.store.meeting(id)) {
        answer.meetings.push_back(entity(*meeting));
        title = meeting->title;
    }
    answer.dialog = "Stopped. Nolt is writing the notes for " + title + ".";
    return answer;
}

MeetingIntentService::Answer MeetingIntentService::notes(const std::string& meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID);
    if (!id) return refused(notAMeeting);
    const Meeting* meeting = services_.store.meeting(*id);
    if (!meeting || DemoMeeting::isDemo(*meeting, services_.demoMeetingIDs())) return refused(noMeeting);
    const std::optional<std::string> text = MeetingRecap::markdown(*id, services_.store, services_.files);
    if (!text) return refused(noMeeting);
    return {.dialog = *text};
}

MeetingIntentService::Answer MeetingIntentService::openMeeting(const std::string& meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID);
    const Meeting* meeting = id ? services_.store.meeting(*id) : nullptr;
    if (!meeting || DemoMeeting::isDemo(*meeting, services_.demoMeetingIDs())) return refused(noLongerThere);
    Answer answer{.meetings = {entity(*meeting)}};
    services_.store.select(*id);
    if (services_.bringToFront) services_.bringToFront();
    return answer;
}

MeetingIntentService::Answer MeetingIntentService::recentMeetings(int limit) const {
    const std::set<UUID> demos = services_.demoMeetingIDs();
    std::vector<const Meeting*> meetings;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (!DemoMeeting::isDemo(meeting, demos)) meetings.push_back(&meeting);
    }
    std::ranges::stable_sort(meetings, [](const Meeting* a, const Meeting* b) {
        return a->startedAt.value_or(a->createdAt) > b->startedAt.value_or(b->createdAt);
    });
    Answer answer;
    const auto count = static_cast<std::size_t>(std::clamp(limit, 1, 100));
    for (const Meeting* meeting : meetings) {
        if (answer.meetings.size() == count) break;
        answer.meetings.push_back(entity(*meeting));
    }
    const std::size_t n = answer.meetings.size();
    answer.dialog = n == 0 ? "No meetings in your library."
                           : std::to_string(n) + " meeting" + (n == 1 ? "" : "s") + " in your library.";
    return answer;
}

}  // namespace nolt
