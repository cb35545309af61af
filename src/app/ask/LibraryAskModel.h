// The state behind the ask window: the question and its filters, the instant answer while the
// person types (0.22 s after the last edit, at once for filters, Return and opening), the
// written-answer flow (gather numbered sources, build a bounded prompt, ask before sources
// leave this computer, let the chosen writer answer), the saved questions and the providers
// whose notice the person turned off (local/ask.json), saved actions, and the passages behind
// a result (play, open in the main window).
//
// Instant searches and source gathering run on the workers and may overlap: a search
// generation drops an overtaken instant result. A written request is never cancelled, but each
// carries a generation of its own, and only the current one publishes: a saved question run
// meanwhile leaves the window on the new question, and no second request (a second paid call)
// starts until the first has ended.
//
// Threads: the main loop's thread only; the engine is shared with the workers and guards itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ask/AnswerPlayback.h"
#include "app/ask/LibraryAnswerWriter.h"
#include "app/ask/LibraryAskPreferences.h"
#include "app/ask/SavedAction.h"
#include "app/base/Published.h"
#include "app/pipeline/BackgroundWork.h"
#include "app/pipeline/PassageFocus.h"
#include "core/ask/InstantAnswer.h"
#include "core/ask/LibraryAsk.h"
#include "core/ask/LibraryAskAnswer.h"
#include "core/ask/LibraryAskPrompt.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/model/Meeting.h"
#include "core/model/ModelChoice.h"

namespace nolt {

class AppModel;
class FileSystem;
class MeetingStore;

class LibraryAskModel : public BackgroundWork {
public:
    struct Pending {
        std::string question;
        LibraryAskPrompt::Built built;
        ModelChoice choice;
        std::optional<std::string> notice;
        bool operator==(const Pending&) const = default;
    };
    struct Written {
        std::string question;
        LibraryAskPrompt::Built built;
        LibraryAskAnswer answer;
        ModelChoice choice;
        Timestamp askedAt;
        bool operator==(const Written&) const = default;
    };
    struct WrittenState {
        enum class Kind { idle, gathering, confirming, writing, answered, nothingToSend, failed };
        Kind kind = Kind::idle;
        std::optional<Pending> pending;  // confirming, writing
        std::optional<Written> written;  // answered
        std::string message;             // nothingToSend, failed
        bool operator==(const WrittenState&) const = default;
    };

    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        FileSystem& files;
        Published<std::optional<PassageFocus>>& passageFocus;
        // The app model's written answer (WrittenLibraryAnswer).
        LibraryAnswerWriter& writer;
        // The saved audio of a cited passage: whether it can play, play it, the passage playing now.
        AnswerPlayback& audio;
        // None: one over the store's library folder, reading with 3 retries 0.02 s apart.
        std::shared_ptr<LibraryAsk> engine;
    };

    static constexpr double typingDelay = 0.22;
    static constexpr std::size_t mostQuestionCharacters = 500;
    static constexpr std::string_view nothingMatches =
        "No confirmed decision, passage or note matches this question, so nothing was sent. Try other words or "
        "fewer filters.";

    // "Enter a question of at most 500 characters."
    static std::string questionTooLong();

    explicit LibraryAskModel(Services services);
    ~LibraryAskModel() override;
    LibraryAskModel(const LibraryAskModel&) = delete;
    LibraryAskModel& operator=(const LibraryAskModel&) = delete;

    Published<std::string> question;
    Published<AskFilters> filters;
    Published<std::optional<SavedAction>> activeAction;
    Published<std::optional<InstantAnswer>> instant;
    Published<bool> searching{false};
    Published<std::optional<std::string>> instantError;
    // Given its value: clang cannot default-construct a nested type inside its own class.
    Published<WrittenState> written{WrittenState{}};
    Published<LibraryAskPreferences> preferences;
    // A written request gathers or writes; no other starts until it ends.
    Published<bool> requestInFlight{false};
    const std::optional<AskFilters>& activeActionFilters() const { return activeActionFilters_; }

    // --- What the window does -------------------------------------------------------------

    // A typed edit: drops an action edited away from, clears the written answer unless the
    // question still is the action's, and searches 0.22 s later.
    void editQuestion(std::string text);
    // A filter edit: searches at once; one not made by the active action ends it.
    void editFilters(AskFilters changed);
    // The window appears: searches at once for a question without results.
    void windowShown();

    void scheduleSearch(double delay);
    Task<void> search();
    Task<void> requestWrittenAnswer();
    Task<void> approve(Pending pending, bool dontAskAgain);
    // The same two, started in the model's own scope (the window's buttons).
    void runWrittenRequest() { tasks_.spawn(requestWrittenAnswer()); }
    void runApproval(Pending pending, bool dontAskAgain) { tasks_.spawn(approve(std::move(pending), dontAskAgain)); }
    void clearWrittenAnswer();
    // The consent card's cancel.
    void cancelConfirmation();

    void run(const SavedAction& action);
    void run(const SavedLibraryQuestion& saved);

    bool isPinned() const;
    void pinCurrentQuestion();
    void unpin(const UUID& savedID);

    // The named speakers across the library, once each by lower case, the last spelling met.
    std::vector<std::string> speakerNames() const;

    bool canPlay(const AskPassage& passage, const UUID& meetingID) const;
    void play(const AskPassage& passage, const UUID& meetingID);
    bool isPlaying(const AskPassage& passage) const;
    void open(const AskEvidence& evidence);
    void openMeeting(const UUID& meetingID);

    // A written request gathers or writes (a quit waits for it).
    bool working() const override { return requestInFlight.get(); }
    LibraryAsk& engine() { return *engine_; }
    Timestamp now() const { return services_.loop.clock().now(); }

private:
    Task<void> runWritten(std::uint64_t generation);
    Task<void> send(Pending pending, std::uint64_t generation);
    // Publishes `state` when the request of `generation` is still the current one.
    void publishWritten(std::uint64_t generation, WrittenState state);
    void savePreferences();
    const TranscriptSegment* segment(const AskPassage& passage, const UUID& meetingID, const Meeting** meeting) const;
    std::string trimmedQuestion() const;

    Services services_;
    std::shared_ptr<LibraryAsk> engine_;
    LibraryAskPreferencesFile preferencesFile_;
    std::optional<AskFilters> activeActionFilters_;
    MainLoop::TimerID searchTimer_ = 0;
    std::int64_t searchGeneration_ = 0;
    std::uint64_t writtenGeneration_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
