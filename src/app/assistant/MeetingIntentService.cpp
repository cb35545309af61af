/*
 * Answers outside requests about meetings with an Answer that holds either a refusal or a dialog
 * sentence with the meetings and statements found. Starting and stopping act directly on the app
 * model and store. The others are coroutines: they read files or the index on the worker pool,
 * then look meetings up in the store again, since it may have changed while they waited. Requests
 * that need a meeting's written content flush pending saves first, because the reader and the
 * index work from the library's files. The demo meeting is kept out of what the reading requests
 * return.
 */
#include "app/assistant/MeetingIntentService.h"

#include <algorithm>

#include "core/async/Awaitables.h"
#include "core/ask/StatementVerifier.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/storage/LibraryReader.h"
#include "core/text/AudioTimeText.h"
#include "core/text/Whitespace.h"

#include "app/assistant/MeetingRecap.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/store/LibraryActivity.h"
#include "core/text/CountText.h"
#include "core/text/OutsideText.h"

namespace nolt {

namespace {

constexpr std::string_view busyLibrary = "Nolt is backing up or restoring the library. Try again when it finishes.";
constexpr std::string_view alreadyRecording = "Nolt is already recording.";
constexpr std::string_view checkingAudio = "Nolt is running its recording check. Try again when it finishes.";
// One sentence for a deleted meeting and for the demo, so the caller is not told which of the two
// it was.
constexpr std::string_view noMeeting =
    "No meeting with that id. It may have been deleted, or it is the demo meeting, which Shortcuts never read.";
constexpr std::string_view notAMeeting = "That isn't a Nolt meeting.";
constexpr std::string_view noLongerThere = "That meeting is no longer in the library.";
constexpr std::string_view noIndex = "Nolt's meeting index is unavailable. Open Nolt and try again.";

// Sets the refusal alone; a refused answer carries no meetings, statements or dialog.
MeetingIntentService::Answer refused(std::string_view sentence) { return {.refusal = std::string(sentence)}; }

// The answer for a start that waits for the recording setup to be finished.
MeetingIntentService::Answer inSetup(MeetingIntentService::Entity meeting) {
    // Built before the return, because the entity is moved into the answer there and its title
    // could no longer be relied on.
    std::string dialog = "Nolt opened Recording Setup for " + OutsideText::isolated(meeting.title) +
                         ". Recording starts when you finish it.";
    return {.meetings = {std::move(meeting)}, .dialog = std::move(dialog)};
}

// What the index gave, or the sentence of what failed: that no index could be opened or kept
// in step with the meeting files, or the index's own error of the query.
template <class T>
using Indexed = std::expected<T, std::string>;

// Reduces the index's own error to its message, so that a failed query and an index that could not
// be opened reach the caller as the same kind of error, a sentence for refused().
template <class T>
Indexed<T> indexed(LibraryIndex::Result<T> answer) {
    if (!answer) return std::unexpected(answer.error().message());
    return std::move(*answer);
}

using CountText::counted;

// A query of nothing but spaces counts as no query: " budget " gives "budget", "   " gives none.
// The statement filter and the dialog both use this, so the sentence names exactly the words that
// were searched.
std::optional<std::string> trimmedWords(const std::optional<std::string>& query) {
    if (!query) return std::nullopt;
    const std::string_view words = Whitespace::trimmed(*query);
    if (words.empty()) return std::nullopt;
    return std::string(words);
}

std::string statementDialog(const std::vector<MeetingIntentService::Statement>& found, std::string_view noun,
                            const std::optional<std::string>& query, bool confirmedOnly) {
    const std::optional<std::string> words = trimmedWords(query);
    const std::string about = words ? " about \"" + *words + "\"" : "";
    // The plural is made by adding "s", so `noun` has to be one that takes it, as "action item"
    // and "decision" do.
    if (found.empty())
        return "No " + std::string(confirmedOnly ? "confirmed " : "") + std::string(noun) + "s" + about + ".";
    // Every state other than confirmed counts as unverified here. Three decisions, one of them not
    // confirmed, asked for with "budget", give a count of 3, the words about "budget" and then ",
    // 1 unverified". With confirmedOnly the count is zero and that part is left out.
    const auto unverified = std::ranges::count_if(found, [](const auto& statement) { return !statement.isConfirmed; });
    std::string text = counted(found.size(), noun) + about;
    if (unverified > 0) text += ", " + std::to_string(unverified) + " unverified";
    return text + ".";
}

// The transcript as plain text: one timed, labelled line per passage, else the stored text.
std::string transcriptText(const LibraryMeeting& meeting, const std::optional<std::string>& yourName) {
    const std::vector<LibraryMeeting::Passage> passages = meeting.orderedPassages();
    // Without passages there is nothing to time or label, so the stored text is given as it is, or
    // a sentence saying there is none. An empty transcript is therefore an ordinary answer and not
    // a refusal.
    if (passages.empty()) {
        const std::string_view text = Whitespace::trimmed(meeting.transcript);
        return text.empty() ? meeting.title + " has no transcript yet." : std::string(text);
    }
    const SpeakerRoster roster = meeting.speakerRoster(yourName);
    std::string lines = "# " + meeting.title + "\n";
    for (const LibraryMeeting::Passage& passage : passages) {
        const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
        // An uncertain attribution gets the shared uncertain label, so the text never presents a
        // guessed speaker as a fact. Otherwise the roster's distinct name is used, and a passage
        // with no name is written without a label.
        const std::optional<std::string> label = attribution && attribution->isUncertain()
                                                     ? std::optional<std::string>(SpeakerRoster::uncertainLabel)
                                                     : roster.distinctName(passage.id);
        lines += "\n[" + AudioTimeText::clock(meeting.meetingSeconds(passage), true) + "] " +
                 (label ? *label + ": " : "") + passage.text;
    }
    return lines;
}

}  // namespace

MeetingIntentService::MeetingIntentService(MainLoop& loop, Services services)
    : services_(std::move(services)), tasks_(loop) {}

// Copies everything out of the meeting, so an answer stays valid when the store later changes or
// deletes it. The date is the start, or the creation time for a meeting that never started, and is
// empty when it has no ISO 8601 form.
MeetingIntentService::Entity MeetingIntentService::entity(const Meeting& meeting) const {
    MeetingGists::Gist gist = services_.gists.gist(meeting);
    return {.id = meeting.id.text(),
            .title = meeting.title,
            .date = meeting.startedAt.value_or(meeting.createdAt).iso8601().value_or(""),
            .link = "nolt://meeting/" + meeting.id.text(),
            .summary = std::move(gist.summary),
            .attendees = std::move(gist.attendees)};
}

// Checks what could refuse the start before creating anything, so that a refusal for a busy
// library, a recording or a recording check leaves no stray draft behind. After that the draft is
// created, titled and handed to the model, and the model's state tells which answer to give.
MeetingIntentService::Answer MeetingIntentService::startNotes(const std::optional<std::string>& title) {
    AppModel& model = services_.model;
    MeetingStore& store = services_.store;
    // A recording already under way, asked from anywhere, is joined rather than doubled. A
    // meeting that only waits for the recording setup records nothing: the new meeting, with
    // the title asked for, takes its place in the setup.
    if (const std::optional<UUID> underWay = model.recordingUnderWay()) {
        // If the store does not know the meeting being recorded, there is nothing to describe, and
        // the checks below decide the answer.
        if (const Meeting* meeting = store.meeting(*underWay)) {
            return {.meetings = {entity(*meeting)},
                    .dialog = "Nolt is already taking notes for " + OutsideText::isolated(meeting->title) + "."};
        }
    }
    if (store.libraryOperation().get()) return refused(busyLibrary);
    if (model.activity().recordingBusy()) return refused(alreadyRecording);
    if (model.diagnosticRunning.get()) return refused(checkingAudio);
    const std::optional<UUID> created = services_.drafts.createDraft();
    // The draft can still be refused after the check above, and the reason is the same.
    if (!created) return refused(busyLibrary);
    // The title is set before the start is requested, so the recording setup and the dialog
    // already show it.
    if (title)
        store.modify(
            *created, [&](Meeting& meeting) { meeting.title = *title; }, MeetingStore::SaveTiming::immediate);
    // Cleared so that an alert found after requestStart() belongs to this request. One left from
    // earlier would be read as the reason this start failed.
    model.alert.set(std::nullopt);
    model.requestStart(*created);
    const Meeting* meeting = store.meeting(*created);
    if (!meeting) return refused(notReady);
    const Entity made = entity(*meeting);
    // Both conditions are needed: the setup may be showing for another meeting, and only the
    // pending id ties it to this one.
    if (model.showingRecordingSetup.get() && model.pendingRecordingID.get() == *created) return inSetup(made);
    // The meeting stays in the library; the model said why it does not start.
    if (const std::optional<std::string>& why = model.alert.get()) return refused(*why);
    return {.meetings = {made}, .dialog = "Taking notes for " + OutsideText::isolated(made.title) + "."};
}

MeetingIntentService::Answer MeetingIntentService::stopNotes() {
    AppModel& model = services_.model;
    const std::optional<UUID> active = model.activeID.get();
    // Nothing to stop is an ordinary reply and not a refusal.
    if (!active) return Answer{.dialog = "Nolt isn't taking notes right now."};
    // Copied before the stop is spawned, since the stop may change activeID while the answer still
    // needs to know which meeting it was.
    const UUID id = *active;
    // The stop saves the recording and then has its notes written, long after the answer.
    tasks_.spawn(model.stop(RecordingStopIntent::keep, true));
    Answer answer;
    // Used when the store has no such meeting: the recording is stopped all the same, and the
    // answer then lists no meeting.
    std::string title = "the meeting";
    if (const Meeting* meeting = services_.store.meeting(id)) {
        answer.meetings.push_back(entity(*meeting));
        title = OutsideText::isolated(meeting->title);
    }
    answer.dialog = "Stopped. Nolt is writing the notes for " + title + ".";
    return answer;
}

// The id is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first suspension.
Task<MeetingIntentService::Answer> MeetingIntentService::notes(std::string meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID);
    if (!id) co_return refused(notAMeeting);
    if (!services_.store.meeting(*id)) co_return refused(noMeeting);
    // The recap is made from the library's files, so edits still waiting to be saved would be
    // missing from it without this.
    services_.store.flushPendingSaves();
    const LibraryReader reader(services_.store.root(), 3, 0.02, services_.files);
    struct Read {
        std::set<UUID> demos;
        std::optional<std::string> text;
    };
    // Reads the demo ids and the recap in one trip to the worker. The job holds its own copy of
    // the reader and id and touches nothing of the store, which belongs to the main thread.
    auto read = [reader, id = *id] { return Read{reader.demoMeetingIDs(), MeetingRecap::markdown(id, reader)}; };
    Read got = co_await runOn(services_.workers, std::move(read));
    // Looked up again: the meeting may have been deleted while its file was read.
    if (!got.text || !listed(*id, got.demos)) co_return refused(noMeeting);
    co_return Answer{.dialog = std::move(*got.text)};
}

Task<MeetingIntentService::Answer> MeetingIntentService::openMeeting(std::string meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID);
    if (!id) co_return refused(noLongerThere);
    const std::set<UUID> demos = co_await demoIDs();
    // Taken after the wait and not before it: a pointer into the store kept across a suspension
    // could be left pointing at a deleted meeting.
    const Meeting* meeting = listed(*id, demos);
    if (!meeting) co_return refused(noLongerThere);
    Answer answer{.meetings = {entity(*meeting)}};
    // Selected before the window is brought forward, so that it comes up on this meeting.
    services_.store.select(*id);
    services_.window.activate();
    co_return answer;
}

Task<MeetingIntentService::Answer> MeetingIntentService::recentMeetings(int limit) {
    const std::set<UUID> demos = co_await demoIDs();
    // Pointers into the store's own list. They hold because nothing below suspends before the last
    // one has been copied into an entity.
    std::vector<const Meeting*> meetings;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (!DemoMeeting::isDemo(meeting, demos)) meetings.push_back(&meeting);
    }
    // Newest first, by the same start-or-creation time that entity() shows. Being stable, the sort
    // keeps the store's order for meetings with equal times.
    std::ranges::stable_sort(meetings, [](const Meeting* a, const Meeting* b) {
        return a->startedAt.value_or(a->createdAt) > b->startedAt.value_or(b->createdAt);
    });
    Answer answer;
    // Clamped before the cast, so a negative limit cannot turn into a huge count: -5 and 0 give 1,
    // 500 gives 100.
    const auto count = static_cast<std::size_t>(std::clamp(limit, 1, 100));
    for (const Meeting* meeting : meetings) {
        if (answer.meetings.size() == count) break;
        answer.meetings.push_back(entity(*meeting));
    }
    const std::size_t n = answer.meetings.size();
    answer.dialog = n == 0 ? "No meetings in your library." : counted(n, "meeting") + " in your library.";
    co_return answer;
}

// Reads the ids anew at each call, on a worker because it goes to the library's files. Callers
// suspend here, so they look meetings up only afterwards.
Task<std::set<UUID>> MeetingIntentService::demoIDs() {
    auto read = [reader = LibraryReader(services_.store.root(), 3, 0.02, services_.files)] {
        return reader.demoMeetingIDs();
    };
    std::set<UUID> ids = co_await runOn(services_.workers, std::move(read));
    co_return ids;
}

// The one test for whether a meeting may be answered with: the store still has it and it is not
// the demo. The pointer belongs to the store and is good only until the caller next suspends.
const Meeting* MeetingIntentService::listed(const UUID& id, const std::set<UUID>& demos) const {
    const Meeting* meeting = services_.store.meeting(id);
    return meeting && !DemoMeeting::isDemo(*meeting, demos) ? meeting : nullptr;
}

// Keeps one handle between requests and replaces it when the library's root changes, so that no
// answer comes from the previous library. Being shared, an old handle stays alive for a job that
// is still using it on a worker.
std::shared_ptr<LibraryIndexHandle> MeetingIntentService::index() {
    const LibraryReader reader(services_.store.root(), 3, 0.02, services_.files);
    if (!index_ || indexRoot_ != services_.store.root()) {
        index_ = std::make_shared<LibraryIndexHandle>(reader, 0.0, nullptr, std::make_shared<StatementVerifier>());
        indexRoot_ = services_.store.root();
    }
    return index_;
}

Task<MeetingIntentService::Answer> MeetingIntentService::searchMeetings(std::string query, int limit) {
    Answer answer;
    // The search uses the trimmed words while the dialog repeats the query as it was given. A
    // blank query never reaches the index and is answered as having found nothing.
    const std::string words(Whitespace::trimmed(query));
    if (!words.empty()) {
        services_.store.flushPendingSaves();
        const LibraryReader reader(services_.store.root(), 3, 0.02, services_.files);
        // Named, not a temporary of the co_await: GCC 12 frees a temporary lambda twice there.
        auto search = [handle = index(), reader, words, limit]() -> Indexed<std::vector<LibraryIndex::MeetingHit>> {
            const auto index = handle->fresh();
            if (!index) return std::unexpected(std::string(noIndex));
            // The demo is excluded inside the query, so that its hits do not use up the limit. The
            // limit is held between 1 and 50.
            return indexed((*index)->search(words, {.limit = std::clamp(limit, 1, 50),
                                                    .excludedMeetingIDs = (*index)->demoMeetingIDs(),
                                                    .includeAttachmentText = reader.includesMeetingMaterials(),
                                                    .dropStopWords = true,
                                                    .hitsPerMeeting = 3}));
        };
        const auto found = co_await runOn(services_.workers, std::move(search));
        if (!found) co_return refused(found.error());
        const std::set<UUID> demos = co_await demoIDs();
        for (const LibraryIndex::MeetingHit& hit : *found) {
            // The index may still know a meeting that was deleted during the search; it is dropped
            // here, so an answer can hold fewer meetings than the limit. The order of the hits is
            // kept.
            if (const Meeting* meeting = listed(hit.meetingID, demos)) answer.meetings.push_back(entity(*meeting));
        }
    }
    const std::size_t n = answer.meetings.size();
    answer.dialog = n == 0 ? "No meetings for \"" + query + "\"." : counted(n, "meeting") + " for \"" + query + "\".";
    co_return answer;
}

Task<MeetingIntentService::Answer> MeetingIntentService::statements(StatementKind kind,
                                                                    std::optional<std::string> query,
                                                                    std::optional<Timestamp> since, bool confirmedOnly,
                                                                    int limit) {
    services_.store.flushPendingSaves();
    LibraryIndex::ClaimOptions options{
        .kind = kind == StatementKind::actionItem ? IndexedClaim::Kind::action : IndexedClaim::Kind::decision,
        .query = trimmedWords(query),
        .from = since,
        .limit = std::clamp(limit, 1, 200)};
    // Either the confirmed state alone or every state there is; in the second case each statement
    // says for itself how far it was verified.
    if (confirmedOnly) {
        options.states = {VerificationState::confirmed};
    } else {
        options.states = {VerificationState::allCases().begin(), VerificationState::allCases().end()};
    }
    // Mutable because the demo ids come from the fresh index and are put into the job's own copy
    // of the options just before the query.
    auto list = [handle = index(), options]() mutable -> Indexed<std::vector<LibraryIndex::Claim>> {
        const auto index = handle->fresh();
        if (!index) return std::unexpected(std::string(noIndex));
        options.excludedMeetingIDs = (*index)->demoMeetingIDs();
        return indexed((*index)->claims(options));
    };
    const auto found = co_await runOn(services_.workers, std::move(list));
    if (!found) co_return refused(found.error());
    const std::set<UUID> demos = co_await demoIDs();
    Answer answer;
    for (const LibraryIndex::Claim& claim : *found) {
        const Meeting* meeting = listed(claim.meetingID, demos);
        // A claim whose meeting has since gone, or is the demo, is skipped whole, since a
        // statement is never given without its meeting.
        if (!meeting) continue;
        const bool confirmed = claim.state == VerificationState::confirmed;
        // The meeting's id is put before the claim key, so that equal keys in two meetings still
        // give different statement ids.
        Statement statement{.id = meeting->id.text() + "#" + claim.claimKey,
                            .text = claim.text,
                            .kind = claim.kind == IndexedClaim::Kind::action ? "actionItem" : "decision",
                            .verification = std::string(IndexedClaim::stateText(claim.state)),
                            .isConfirmed = confirmed,
                            .meeting = entity(*meeting)};
        // Only a confirmed statement names a source, so an unverified one does not look as if a
        // passage backed it. The time is optional on its own: a passage without one still gives
        // its text.
        if (confirmed && claim.passageID) {
            if (claim.passageSeconds) statement.sourceTime = AudioTimeText::clock(*claim.passageSeconds, true);
            statement.sourcePassage = claim.passageText;
        }
        answer.statements.push_back(std::move(statement));
    }
    // Counts the statements kept and not the claims the index returned, so the sentence agrees
    // with the list.
    answer.dialog = statementDialog(answer.statements, kind == StatementKind::actionItem ? "action item" : "decision",
                                    query, confirmedOnly);
    co_return answer;
}

Task<MeetingIntentService::Answer> MeetingIntentService::transcript(std::string meetingID) {
    const std::optional<UUID> id = UUID::parse(meetingID);
    if (!id) co_return refused(notAMeeting);
    const std::set<UUID> demos = co_await demoIDs();
    // Settled before the flush and the file reading, so an unknown or demo meeting costs neither.
    if (!listed(*id, demos)) co_return refused(noMeeting);
    services_.store.flushPendingSaves();
    const LibraryReader reader(services_.store.root(), 3, 0.02, services_.files);
    auto read = [reader, id = *id]() -> std::optional<std::string> {
        const std::optional<LibraryMeeting> stored = reader.meeting(id);
        // Judged once more from the stored file itself, apart from the id check above. A file that
        // is missing or looks like the demo gives none, which becomes the same refusal as an
        // unknown id.
        if (!stored || LibraryReader::looksLikeDemo(*stored)) return std::nullopt;
        return transcriptText(*stored, reader.yourName());
    };
    std::optional<std::string> text = co_await runOn(services_.workers, std::move(read));
    if (!text) co_return refused(noMeeting);
    co_return Answer{.dialog = std::move(*text)};
}

}  // namespace nolt
