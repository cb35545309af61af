// The questions sheet of the main window, open while the window's showQuestions is set: for
// the meeting selected when it opened, every question already asked about it with its answer
// and numbered sources (which the answer cites, which no longer match the meeting, and which
// can be played or opened), and the field to ask another. The answering is MeetingQuestions';
// the sheet keeps only the draft, which stays when a question is refused so it can be mended.
// Closing the sheet does not stop an answer being written; it is stored when it arrives. A
// recording that starts closes the sheet.
//
// Threads: the main thread. Everything in Services must outlive the sheet.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/pipeline/MeetingFiles.h"
#include "app/playback/SavedAudioActions.h"
#include "app/review/EvidenceActions.h"
#include "app/review/MeetingQuestions.h"
#include "core/async/TaskScope.h"

namespace nolt {

class MeetingQuestionsSheet {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        AppModel& model;
        MeetingQuestions& questions;
        SavedAudioActions& audio;
        EvidenceActions& evidence;
        MeetingFiles& files;
        // Set while the sheet is open; the sheet resets it when it closes.
        Published<bool>& showQuestions;
    };

    struct SourceRow {
        enum class Action { none, play, open };
        int number = 0;
        std::string title;
        std::string excerpt;
        bool cited = false;
        bool changed = false;
        Action action = Action::none;
        bool operator==(const SourceRow&) const = default;
    };

    static constexpr std::string_view title = "Ask this meeting";
    static constexpr std::string_view emptyTitle = "Find an answer in the record";
    static constexpr std::string_view emptyDescription =
        "Ask about a topic, decision, date, or follow-up. Nolt selects related passages for you to inspect alongside "
        "the AI draft.";
    static constexpr std::string_view caution =
        "Answers are AI drafts. Numbered sources are suggested passages, not verified citations. Play the audio or "
        "open the file before relying on an important claim.";
    static constexpr std::string_view noCitation =
        "The model did not cite a numbered source. Check the passages below.";

    explicit MeetingQuestionsSheet(Services services);
    MeetingQuestionsSheet(const MeetingQuestionsSheet&) = delete;
    MeetingQuestionsSheet& operator=(const MeetingQuestionsSheet&) = delete;

    Published<std::string> draft;

    bool open() const { return services_.showQuestions.get(); }
    Subscriptions observe(const std::function<void()>& onChange) const;

    const Meeting* meeting() const;
    // The meeting's title, or "Meeting" once it is gone.
    std::string subtitle() const;
    // A question about this meeting is being answered.
    bool isAsking() const;
    bool canAsk() const;
    // The last failure, when it belongs to this meeting.
    std::optional<std::string> error() const;
    // Where the excerpts go with the current settings.
    std::string providerNotice() const;
    static bool citesNothing(const MeetingQuestion& question);
    // The answer's Markdown as rich text, drawn as the library's written answers are; its
    // bracketed numbers stay as typed.
    static std::string answerText(const MeetingQuestion& question);
    // "Sources to inspect (3)".
    static std::string sourcesTitle(const MeetingQuestion& question);
    std::vector<SourceRow> sources(const MeetingQuestion& question) const;

    // Return or "Ask": sends the trimmed draft, emptied once its answer is stored.
    void submit();
    void removeQuestion(const UUID& questionID);
    // "Play" or "Open" of the source numbered `number` (from 1).
    void act(const UUID& questionID, int number);
    void close() { services_.showQuestions.set(false); }

private:
    void opened(bool shown);
    Task<void> ask(UUID meetingID, std::string question);
    const MeetingQuestion* question(const UUID& questionID) const;
    std::optional<TranscriptSegment> passage(const MeetingAnswerSource& source, const Meeting& meeting) const;
    const MeetingAttachment* material(const MeetingAnswerSource& source, const Meeting& meeting) const;

    Services services_;
    std::optional<UUID> meetingID_;
    Published<int> revision_{0};
    Subscriptions subscriptions_;
    TaskScope tasks_;
};

}  // namespace nolt
