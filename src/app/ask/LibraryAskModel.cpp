/*
 * Two coroutine paths share the question and filters: a delayed instant search, and a written
 * request that gathers sources, builds the prompt and either stops for consent or goes straight to
 * the writer. Both copy what they need on the main loop, read the library on the workers and then
 * compare a generation number, so a result for an overtaken question is dropped. Consent splits
 * the written path: the first request ends with the prompt stored in the state, and approve()
 * starts a second one with the prompt handed back to it.
 */
#include "app/ask/LibraryAskModel.h"

#include <algorithm>
#include <map>

#include "app/ask/LibraryAskFlow.h"
#include "app/store/MeetingStore.h"
#include "core/async/Awaitables.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/text/CaseMapping.h"
#include "core/text/Collator.h"
#include "core/text/Graphemes.h"
#include "core/text/Locales.h"
#include "core/text/TimeZone.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

using Kind = LibraryAskModel::WrittenState::Kind;

LibraryAskModel::WrittenState stateOf(Kind kind, std::string message = {}) {
    return LibraryAskModel::WrittenState{
        .kind = kind, .pending = std::nullopt, .written = std::nullopt, .message = std::move(message)};
}

std::shared_ptr<LibraryAsk> engineFor(LibraryAskModel::Services& services) {
    if (services.engine) return services.engine;
    return std::make_shared<LibraryAsk>(LibraryReader(services.store.root(), 3, 0.02, services.files));
}

}  // namespace

std::string LibraryAskModel::questionTooLong() {
    return "Enter a question of at most " + std::to_string(mostQuestionCharacters) + " characters.";
}

// Members are initialised in declaration order, so services_ is already filled when the engine,
// the file and the task scope read it. The parameter itself has been moved from by then.
LibraryAskModel::LibraryAskModel(Services services)
    : services_(std::move(services)), engine_(engineFor(services_)),
      preferencesFile_(services_.files, services_.store.root()), tasks_(services_.loop) {
    preferences.set(preferencesFile_.load());
}

LibraryAskModel::~LibraryAskModel() {
    // The timer's callback holds a bare this, so it must not fire after destruction. tasks_ is
    // declared last and therefore goes first, while the members its tasks use still exist.
    if (searchTimer_ != 0) services_.loop.cancel(searchTimer_);
}

std::string LibraryAskModel::trimmedQuestion() const { return std::string(Whitespace::trimmed(question.get())); }

// --- Window reactions ------------------------------------------------------------------------

void LibraryAskModel::editQuestion(std::string text) {
    if (!question.set(std::move(text))) return;
    const std::optional<SavedAction>& action = activeAction.get();
    // This compares the untrimmed text: a single space typed after the instructions already ends
    // the action.
    if (action && action->instructions != question.get()) {
        activeAction.set(std::nullopt);
        activeActionFilters_.reset();
    }
    if (!activeAction.get() || activeAction.get()->instructions != trimmedQuestion()) clearWrittenAnswer();
    scheduleSearch(typingDelay);
}

void LibraryAskModel::editFilters(AskFilters changed) {
    if (!filters.set(std::move(changed))) return;
    // Filters equal to those the action resolved to are the window echoing run(), not the person's
    // edit, so the action and its written answer stay.
    if (activeActionFilters_ && *activeActionFilters_ == filters.get()) {
        scheduleSearch(0);
        return;
    }
    activeAction.set(std::nullopt);
    activeActionFilters_.reset();
    clearWrittenAnswer();
    scheduleSearch(0);
}

void LibraryAskModel::windowShown() {
    if (!trimmedQuestion().empty() && !instant.get()) scheduleSearch(0);
}

// --- Instant search ----------------------------------------------------------------------------

void LibraryAskModel::scheduleSearch(double delay) {
    // Each call replaces the waiting timer: edits at 0.00 s and 0.10 s lead to one search, at 0.32
    // s. The old timer goes before the check below, so a recent-meetings action also drops a
    // search already waiting.
    if (searchTimer_ != 0) services_.loop.cancel(searchTimer_);
    searchTimer_ = 0;
    const std::optional<SavedAction>& action = activeAction.get();
    if (action && action->context == SavedAction::Context::recentMeetings &&
        trimmedQuestion() == action->instructions) {
        return;
    }
    searchTimer_ = services_.loop.after(delay, MainLoop::Precision::coarse, [this] {
        // Zeroed before the search starts, so that a later scheduleSearch() does not cancel a
        // timer that has already fired.
        searchTimer_ = 0;
        tasks_.spawn(search());
    });
}

Task<void> LibraryAskModel::search() {
    const std::string asked = trimmedQuestion();
    // Raised for a blank question too; otherwise a search still on the workers could bring its
    // results back after the field was emptied.
    const std::int64_t generation = ++searchGeneration_;
    if (asked.empty()) {
        instant.set(std::nullopt);
        instantError.set(std::nullopt);
        searching.set(false);
        co_return;
    }
    // The engine reads the library folder, so edits the store still holds are written out first
    // and the engine is told to drop what it has kept.
    services_.store.flushPendingSaves();
    engine_->invalidate();
    searching.set(true);
    // The job runs on a worker and must not touch the published fields, so it gets copies. Its
    // shared pointer keeps the engine alive until it ends.
    const AskFilters copied = filters.get();
    std::shared_ptr<LibraryAsk> engine = engine_;
    // Named first: g++ 12 mishandles a lambda temporary inside a co_await.
    auto job = [engine, asked, copied] { return engine->instant(asked, copied, LibraryAsk::InstantLimits{}); };
    LibraryAsk::Result<InstantAnswer> answer = co_await runOn(services_.workers, std::move(job));
    // An overtaken search leaves the searching flag alone as well, since it now belongs to
    // whatever raised the generation.
    if (generation != searchGeneration_) co_return;
    searching.set(false);
    if (answer) {
        instantError.set(std::nullopt);
        instant.set(std::move(*answer));
    } else {
        instant.set(std::nullopt);
        instantError.set("Search is unavailable: " + answer.error().message());
    }
}

// --- Written answer ----------------------------------------------------------------------------

Task<void> LibraryAskModel::requestWrittenAnswer() {
    const std::string asked = trimmedQuestion();
    if (asked.empty() || requestInFlight.get()) co_return;
    // Raised only after the check above, so a refused second request does not make the running one
    // lose its result.
    const std::uint64_t generation = ++writtenGeneration_;
    // The limit counts graphemes of the trimmed question, not bytes: an accented letter counts
    // once however it is encoded.
    if (Graphemes::count(asked) > mostQuestionCharacters) {
        written.set(stateOf(Kind::failed, questionTooLong()));
        co_return;
    }
    // The flag covers gathering and, when no consent is needed, writing. It falls again when the
    // state stops at confirming, which is what lets approve() pass its own check.
    requestInFlight.set(true);
    written.set(stateOf(Kind::gathering));
    co_await runWritten(generation);
    requestInFlight.set(false);
}

Task<void> LibraryAskModel::runWritten(std::uint64_t generation) {
    const std::string asked = trimmedQuestion();
    services_.store.flushPendingSaves();
    engine_->invalidate();
    // Filters, settings and the action are copied before the first suspension; the person can
    // change all of them while the workers gather, and the prompt must match one moment.
    const AskFilters snapshot = filters.get();
    const AppSettings settings = services_.store.settings().get();
    const bool includeMaterials = settings.synced.includeMeetingMaterialsInAI;
    const ModelChoice choice = settings.device.writing;
    const bool onDevice = choice.provider() == AIProvider::systemLanguageModel;
    // The on-device model gets the smaller figure in all three places. The source limit is used
    // twice: for gathering here and again when the prompt is built.
    const LibraryAskPrompt::Limits limits =
        onDevice ? LibraryAskPrompt::Limits{6, 500, 5'000} : LibraryAskPrompt::Limits{10, 700, 9'000};
    std::optional<SavedAction> action = activeAction.get();
    // Only the local copy is dropped: with a question that is no longer the action's instructions,
    // the request runs as an ordinary typed one.
    if (action && action->instructions != asked) action.reset();

    std::shared_ptr<LibraryAsk> engine = engine_;
    const int sourceCount = static_cast<int>(limits.maxSources);
    auto gather = [engine, action, asked, snapshot, includeMaterials,
                   sourceCount]() -> LibraryAsk::Result<std::vector<AskEvidence>> {
        if (action && action->context == SavedAction::Context::recentMeetings) {
            return engine->recentSources(snapshot, LibraryAsk::RetrievalLimits{sourceCount, 2});
        }
        // An action can search with words other than those it asks: searchText finds the sources,
        // while the prompt below is built from the instructions.
        const std::string searched = action ? action->searchText : asked;
        return engine->sources(searched, snapshot, includeMaterials, LibraryAsk::RetrievalLimits{sourceCount, 4});
    };
    LibraryAsk::Result<std::vector<AskEvidence>> sources = co_await runOn(services_.workers, std::move(gather));
    if (!sources) {
        publishWritten(generation, stateOf(Kind::failed, "Could not gather sources: " + sources.error().message()));
        co_return;
    }
    // Ending here means the writer is not called at all without sources.
    if (sources->empty()) {
        publishWritten(generation, stateOf(Kind::nothingToSend, std::string(nothingMatches)));
        co_return;
    }
    LibraryAskPrompt::Built built = LibraryAskPrompt::build(asked, *sources, limits, TimeZone::current());
    std::optional<std::string> notice = LibraryAskFlow::offDeviceNotice(choice, built);
    Pending pending{.question = asked, .built = std::move(built), .choice = choice, .notice = std::move(notice)};
    const std::vector<std::string>& dismissed = preferences.get().offDeviceNoticeDismissed;
    // Consent is remembered by provider name, so turning the notice off for one provider leaves it
    // on for the others, whichever model is chosen.
    const bool asks = choice.provider().sendsDataOffDevice() &&
                      std::find(dismissed.begin(), dismissed.end(), choice.providerName()) == dismissed.end();
    if (asks) {
        publishWritten(
            generation,
            WrittenState{
                .kind = Kind::confirming, .pending = std::move(pending), .written = std::nullopt, .message = {}});
        co_return;
    }
    // send() publishes its writing state without checking the generation. Without this test an
    // overtaken request would replace the new question's state and still call the writer.
    if (generation != writtenGeneration_) co_return;
    co_await send(std::move(pending), generation);
}

Task<void> LibraryAskModel::approve(Pending pending, bool dontAskAgain) {
    // A second press on the consent button while the first approval is being written ends here,
    // before a second call to the writer.
    if (requestInFlight.get()) co_return;
    if (dontAskAgain) {
        const std::string name(pending.choice.providerName());
        const std::vector<std::string>& dismissed = preferences.get().offDeviceNoticeDismissed;
        if (std::find(dismissed.begin(), dismissed.end(), name) == dismissed.end()) {
            LibraryAskPreferences changed = preferences.get();
            changed.offDeviceNoticeDismissed.push_back(name);
            preferences.set(std::move(changed));
            savePreferences();
        }
    }
    requestInFlight.set(true);
    // The request that gathered these sources has already ended, so sending runs under a number of
    // its own; a saved question run meanwhile can then overtake it.
    const auto generation = ++writtenGeneration_;
    co_await send(std::move(pending), generation);
    requestInFlight.set(false);
}

Task<void> LibraryAskModel::send(Pending pending, std::uint64_t generation) {
    // The state gets a copy of pending because the writer and the finished answer below still need
    // the original. Callers must hold the current generation when they come here.
    written.set(WrittenState{.kind = Kind::writing, .pending = pending, .written = std::nullopt, .message = {}});
    std::expected<LibraryAskAnswer, std::string> answer =
        co_await services_.writer.write(pending.built, pending.choice);
    if (!answer) {
        publishWritten(generation, stateOf(Kind::failed, "Could not write an answer: " + answer.error()));
        co_return;
    }
    // The question, prompt and choice come from pending, not from the published fields, which may
    // have changed while the writer worked.
    Written done{.question = pending.question,
                 .built = std::move(pending.built),
                 .answer = std::move(*answer),
                 .choice = pending.choice,
                 .askedAt = services_.loop.clock().now()};
    publishWritten(
        generation,
        WrittenState{.kind = Kind::answered, .pending = std::nullopt, .written = std::move(done), .message = {}});
}

void LibraryAskModel::publishWritten(std::uint64_t generation, WrittenState state) {
    if (generation == writtenGeneration_) written.set(std::move(state));
}

void LibraryAskModel::clearWrittenAnswer() {
    const Kind kind = written.get().kind;
    // A running request keeps its progress on show while the person types; its outcome replaces
    // this state later.
    if (kind == Kind::gathering || kind == Kind::writing) return;
    written.set(WrittenState{});
}

void LibraryAskModel::cancelConfirmation() {
    // No generation is raised: the request behind a consent card has ended, so nothing is left to
    // overtake.
    if (written.get().kind == Kind::confirming) written.set(WrittenState{});
}

// --- Saved actions and questions -----------------------------------------------------------------

void LibraryAskModel::run(const SavedAction& action) {
    if (requestInFlight.get()) return;
    activeAction.set(action);
    question.set(action.instructions);
    const AskFilters resolved = action.resolvedFilters(services_.loop.clock().now(), TimeZone::current());
    filters.set(resolved);
    // Kept so that editFilters() can recognise the window's echo of these filters. Date-relative
    // filters are resolved once, here, rather than at each comparison.
    activeActionFilters_ = resolved;
    instant.set(std::nullopt);
    instantError.set(std::nullopt);
    written.set(WrittenState{});
    if (searchTimer_ != 0) services_.loop.cancel(searchTimer_);
    searchTimer_ = 0;
    // Drops a search still on the workers. As that search will then return without lowering the
    // searching flag, the flag is lowered here.
    ++searchGeneration_;
    searching.set(false);
    tasks_.spawn(requestWrittenAnswer());
    // The window's reaction to the filters the action put in place; a recent-meetings action
    // suppresses it while the question is its instructions.
    scheduleSearch(0);
}

void LibraryAskModel::run(const SavedLibraryQuestion& saved) {
    activeAction.set(std::nullopt);
    activeActionFilters_.reset();
    question.set(saved.text);
    filters.set(saved.filters);
    // A request still in flight ends unseen: its outcome belongs to the question before.
    ++writtenGeneration_;
    written.set(WrittenState{});
    tasks_.spawn(search());
}

bool LibraryAskModel::isPinned() const { return preferences.get().isPinned(trimmedQuestion(), filters.get()); }

void LibraryAskModel::pinCurrentQuestion() {
    LibraryAskPreferences changed = preferences.get();
    changed.pin(trimmedQuestion(), filters.get(), services_.loop.clock().now());
    preferences.set(std::move(changed));
    savePreferences();
}

void LibraryAskModel::unpin(const UUID& savedID) {
    LibraryAskPreferences changed = preferences.get();
    // An unknown id removes nothing, and the unchanged preferences are saved all the same.
    std::erase_if(changed.savedQuestions, [&](const SavedLibraryQuestion& saved) { return saved.id == savedID; });
    preferences.set(std::move(changed));
    savePreferences();
}

void LibraryAskModel::savePreferences() {
    // A failed save keeps the change in memory for this session and reports through the instant
    // search's error line.
    if (std::expected<void, FileError> saved = preferencesFile_.save(preferences.get()); !saved) {
        instantError.set("Could not save: " + saved.error().message());
    }
}

// --- Speakers and passages ---------------------------------------------------------------------

std::vector<std::string> LibraryAskModel::speakerNames() const {
    const std::optional<std::string>& yourName = services_.store.settings().get().synced.yourName;
    std::map<std::string, std::string> byLowerCase;
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (meeting.speakers.empty()) continue;
        const SpeakerRoster roster = MeetingSpeakers::speakerRoster(
            meeting, yourName ? std::optional<std::string_view>(*yourName) : std::nullopt);
        for (const SpeakerRoster::Speaker& speaker : roster.namedSpeakers()) {
            byLowerCase[CaseMapping::lowercased(speaker.name)] = speaker.name;
        }
    }
    std::vector<std::string> names;
    for (auto& [lower, name] : byLowerCase) names.push_back(std::move(name));
    // The map's order follows the bytes of the lower-cased names, so the list is sorted again by
    // the rules of the current locale.
    const Collator collator = Collator::caseInsensitive(Locales::current());
    std::sort(names.begin(), names.end(), collator);
    return names;
}

// Both results point into the store's own meeting, so use them at once and do not hold them across
// a suspension. The meeting is set even when the passage is not found in it.
const TranscriptSegment* LibraryAskModel::segment(const AskPassage& passage, const UUID& meetingID,
                                                  const Meeting** meeting) const {
    *meeting = services_.store.meeting(meetingID);
    if (!*meeting) return nullptr;
    const auto& segments = (*meeting)->transcriptSegments;
    const auto found = std::find_if(segments.begin(), segments.end(),
                                    [&](const TranscriptSegment& segment) { return segment.id == passage.id; });
    return found == segments.end() ? nullptr : &*found;
}

bool LibraryAskModel::canPlay(const AskPassage& passage, const UUID& meetingID) const {
    const Meeting* meeting = nullptr;
    const TranscriptSegment* found = segment(passage, meetingID, &meeting);
    // A found segment implies a meeting, so the second pointer needs no test of its own.
    return found && services_.audio.hasSavedAudio(*found, *meeting);
}

void LibraryAskModel::play(const AskPassage& passage, const UUID& meetingID) {
    const Meeting* meeting = nullptr;
    const TranscriptSegment* found = segment(passage, meetingID, &meeting);
    if (found) services_.audio.play(*found, meetingID);
}

bool LibraryAskModel::isPlaying(const AskPassage& passage) const {
    return services_.audio.playingPassage() == passage.id;
}

void LibraryAskModel::open(const AskEvidence& evidence) {
    // Evidence without a passage carries no segment id, and the focus then names just the meeting.
    services_.passageFocus.set(PassageFocus{evidence.meetingID,
                                            evidence.passage ? std::optional<UUID>(evidence.passage->id) : std::nullopt,
                                            evidence.isStatement()});
}

void LibraryAskModel::openMeeting(const UUID& meetingID) {
    services_.passageFocus.set(PassageFocus{meetingID, std::nullopt, false});
}

}  // namespace nolt
