/*
 * Turns the stored questions of one meeting into display rows and passes the person's commands on
 * to the question, playback and file services. The meeting is pinned by id when the sheet opens
 * and looked up in the store again at each read, so the getters follow edits and a deletion
 * without keeping a copy. A view registers through observe and reads the getters again at each
 * call. An answer is awaited in a task of the sheet's own, which touches the draft only if the
 * same meeting is still pinned.
 */
#include "app/review/MeetingQuestionsSheet.h"

#include <algorithm>
#include <set>
#include <utility>

#include "app/base/MarkdownRichText.h"
#include "core/notes/MeetingQuestionEvidence.h"
#include "core/text/Whitespace.h"

namespace nolt {

MeetingQuestionsSheet::MeetingQuestionsSheet(Services services)
    : draft(std::string()), services_(std::move(services)), tasks_(services_.loop) {
    subscriptions_ += services_.showQuestions.observe([this](bool shown) { opened(shown); });
    // A recording that starts needs its controls in view, not the sheet over them.
    subscriptions_ += services_.model.activeID.observe([this](const std::optional<UUID>& recording) {
        // Closing goes through the flag, so the observer above clears the pinned meeting as for
        // any other close.
        if (recording && open()) close();
    });
    // A flag already set at construction is handled here, so the sheet has its meeting without
    // waiting for a change.
    opened(services_.showQuestions.get());
}

void MeetingQuestionsSheet::opened(bool shown) {
    // The selection is read at this moment only: selecting another meeting later does not move an
    // open sheet. Without a meeting, submitting and removing do nothing and no error is reported.
    meetingID_ = shown ? services_.store.selectedID().get() : std::nullopt;
    draft.set(std::string());
    // The pinned id is a plain field, so this counter tells observers that it changed. It is
    // raised last, when the id and the emptied draft are both in place.
    revision_.set(revision_.get() + 1);
}

// Each subscription holds its own copy of onChange, so the caller's function object need not
// outlive this call. One action can lead to several calls, as opening does through the draft and
// the counter, so onChange must bear repetition. Settings are watched because providerNotice is
// built from them.
Subscriptions MeetingQuestionsSheet::observe(const std::function<void()>& onChange) const {
    Subscriptions subscriptions;
    subscriptions += revision_.observe([onChange](int) { onChange(); });
    subscriptions += draft.observe([onChange](const std::string&) { onChange(); });
    subscriptions += services_.store.meetings().observe([onChange](const MeetingList&) { onChange(); });
    subscriptions += services_.store.settings().observe([onChange](const AppSettings&) { onChange(); });
    subscriptions += services_.model.askingID.observe([onChange](const std::optional<UUID>&) { onChange(); });
    subscriptions += services_.questions.questionError.observe([onChange](const auto&) { onChange(); });
    subscriptions += services_.questions.questionErrorID.observe([onChange](const auto&) { onChange(); });
    return subscriptions;
}

const Meeting* MeetingQuestionsSheet::meeting() const {
    return meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
}

std::string MeetingQuestionsSheet::subtitle() const {
    const Meeting* found = meeting();
    return found ? found->title : "Meeting";
}

// The first test matters: with the sheet closed and nothing being answered, both optionals are
// empty and would compare equal.
bool MeetingQuestionsSheet::isAsking() const { return meetingID_ && services_.model.askingID.get() == meetingID_; }

// Looks only at the draft and at this meeting's own question; an answer being written for another
// meeting does not make it false.
bool MeetingQuestionsSheet::canAsk() const { return !isAsking() && !Whitespace::isBlank(draft.get()); }

std::optional<std::string> MeetingQuestionsSheet::error() const {
    if (!meetingID_ || services_.questions.questionErrorID.get() != meetingID_) return std::nullopt;
    return services_.questions.questionError.get();
}

// The two sentences are chosen independently, the first by the provider and the second by the
// privacy setting.
std::string MeetingQuestionsSheet::providerNotice() const {
    const AppSettings& settings = services_.store.settings().get();
    const ModelChoice& writing = settings.device.writing;
    return std::string(writing.provider().displayName()) + " / " + writing.model + " · " +
           (writing.provider().sendsDataOffDevice() ? "Selected excerpts are sent to this configured writing provider."
                                                    : "Selected excerpts are processed on this computer.") +
           " " +
           (settings.synced.includeMeetingMaterialsInAI ? "Indexed meeting materials may be included."
                                                        : "Meeting materials are excluded by your Privacy setting.");
}

// Uses the same call as sources, so when this is true no row there is marked as cited.
bool MeetingQuestionsSheet::citesNothing(const MeetingQuestion& question) {
    return MeetingQuestionEvidence::citedSourceNumbers(question.answer, static_cast<int>(question.sources.size()))
        .empty();
}

std::string MeetingQuestionsSheet::answerText(const MeetingQuestion& question) {
    return MarkdownRichText::html(question.answer);
}

std::string MeetingQuestionsSheet::sourcesTitle(const MeetingQuestion& question) {
    return "Sources to inspect (" + std::to_string(question.sources.size()) + ")";
}

// Empty for a source of another kind, for a segment no longer in the transcript and for one
// without saved audio. Both sources and act ask this, so "Play" is offered on the same condition
// under which it works.
std::optional<TranscriptSegment> MeetingQuestionsSheet::passage(const MeetingAnswerSource& source,
                                                                const Meeting& meeting) const {
    if (source.kind != MeetingAnswerSource::Kind::transcript || !source.segmentID) return std::nullopt;
    const auto found = std::ranges::find(meeting.transcriptSegments, *source.segmentID, &TranscriptSegment::id);
    if (found == meeting.transcriptSegments.end() || !services_.evidence.hasSavedAudio(*found, meeting)) {
        return std::nullopt;
    }
    return *found;
}

// The pointer leads into the given meeting's attachments and must not be kept past a change to
// them. Only the attachment's entry is looked up, not its file.
const MeetingAttachment* MeetingQuestionsSheet::material(const MeetingAnswerSource& source,
                                                         const Meeting& meeting) const {
    if (source.kind != MeetingAnswerSource::Kind::material || !source.attachmentID) return nullptr;
    const auto found = std::ranges::find(meeting.attachments, *source.attachmentID, &MeetingAttachment::id);
    return found == meeting.attachments.end() ? nullptr : &*found;
}

std::vector<MeetingQuestionsSheet::SourceRow> MeetingQuestionsSheet::sources(const MeetingQuestion& question) const {
    const Meeting* found = meeting();
    if (!found) return {};
    const std::set<int> cited =
        MeetingQuestionEvidence::citedSourceNumbers(question.answer, static_cast<int>(question.sources.size()));
    std::vector<SourceRow> rows;
    int number = 0;
    for (const MeetingAnswerSource& source : question.sources) {
        // Raised before use, so numbers run from 1 in stored order, as act expects. An answer
        // citing the second of three sources gives rows 1, 2 and 3 with cited set on row 2 alone.
        ++number;
        SourceRow::Action action = SourceRow::Action::none;
        // A source has one kind, so at most one of these two tests succeeds and their order does
        // not matter.
        if (passage(source, *found)) action = SourceRow::Action::play;
        if (material(source, *found)) action = SourceRow::Action::open;
        rows.push_back({.number = number,
                        .title = source.title,
                        .excerpt = source.excerpt,
                        .cited = cited.contains(number),
                        .changed = !MeetingQuestionEvidence::isCurrent(source, *found),
                        .action = action});
    }
    return rows;
}

void MeetingQuestionsSheet::submit() {
    const std::string asked(Whitespace::trimmed(draft.get()));
    if (asked.empty() || isAsking() || !meetingID_) return;
    // The id and text are handed over by value, so closing the sheet or editing the draft does not
    // change the question under way.
    tasks_.spawn(ask(*meetingID_, asked));
}

Task<void> MeetingQuestionsSheet::ask(UUID meetingID, std::string question) {
    const bool stored = co_await services_.questions.askMeeting(meetingID, std::move(question));
    // The sheet may have closed or moved to another meeting during the wait; its draft is then
    // left alone. After a refusal the draft stays as well.
    if (stored && meetingID_ == meetingID) draft.set(std::string());
}

void MeetingQuestionsSheet::removeQuestion(const UUID& questionID) {
    if (meetingID_) services_.questions.removeQuestion(questionID, *meetingID_);
}

const MeetingQuestion* MeetingQuestionsSheet::question(const UUID& questionID) const {
    const Meeting* found = meeting();
    if (!found) return nullptr;
    const auto asked = std::ranges::find(found->questions, questionID, &MeetingQuestion::id);
    return asked == found->questions.end() ? nullptr : &*asked;
}

void MeetingQuestionsSheet::act(const UUID& questionID, int number) {
    const MeetingQuestion* asked = question(questionID);
    // The number comes from a row drawn earlier, so it is checked against the sources as they are
    // now. With three sources, 1 to 3 map to indexes 0 to 2, while 0 and 4 do nothing.
    if (!asked || number < 1 || number > static_cast<int>(asked->sources.size())) return;
    const MeetingAnswerSource& source = asked->sources[static_cast<std::size_t>(number - 1)];
    // The question was found through meeting, so the meeting exists here.
    const Meeting& found = *meeting();
    if (const std::optional<TranscriptSegment> played = passage(source, found)) {
        services_.audio.play(*played, found.id);
    } else if (const MeetingAttachment* attachment = material(source, found)) {
        services_.files.openAttachment(*attachment, found);
    }
}

}  // namespace nolt
