/*
 * Drives the sheet that corrects one transcript passage. The shared `repairSegmentID` opens and
 * closes it: each change makes a fresh Form and a new session number. Setters and retry() write to
 * the form, and view() derives what is shown from the form and the store. A retry cuts a clip, has
 * it transcribed and puts the result in the form as a candidate; only accept() changes the
 * meeting. Meetings and passages are looked up again by identifier, since both can change or
 * vanish while the sheet is open or a retry waits.
 */
#include "app/detail/PassageRepairSheet.h"

#include <algorithm>
#include <ranges>

#include "app/playback/SavedAudioActions.h"
#include "app/speech/PassageRepair.h"
#include "app/speech/PersonalVocabulary.h"
#include "core/model/MeetingCalendarLink.h"
#include "core/model/ShownProvider.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingPassages.h"
#include "core/transcript/MeetingTermContext.h"

namespace nolt {

namespace {

std::string trimmed(std::string_view text) { return std::string(Whitespace::trimmed(text)); }

// Null when the meeting has no such passage. The pointer leads into the meeting's own list, so it
// must not be kept across anything that may change that list.
const TranscriptSegment* passageIn(const Meeting& meeting, const UUID& segmentID) {
    const auto found = std::ranges::find(meeting.transcriptSegments, segmentID, &TranscriptSegment::id);
    return found == meeting.transcriptSegments.end() ? nullptr : &*found;
}

}  // namespace

// The form is made here, where Form is complete: clang does not let a nested type with default
// member values default-construct inside its enclosing class.
PassageRepairSheet::PassageRepairSheet(Services services)
    : form(Form{}), services_(std::move(services)), tasks_(services_.loop) {
    subscriptions_ += services_.repairSegmentID.observe([this](const std::optional<UUID>& id) { opened(id); });
    // Takes in an identifier that was set before this object existed.
    opened(services_.repairSegmentID.get());
}

void PassageRepairSheet::opened(const std::optional<UUID>& segmentID) {
    // Raised on closing as well as opening, so a retry still under way can tell that its form is
    // gone.
    ++session_;
    Form fresh{.engine = std::string(PassageRepair::kCurrentEngine)};
    const std::optional<UUID> meetingID = services_.store.selectedID().get();
    // Without a selected meeting the sheet still opens, saying the passage is not available.
    fresh.segmentID = segmentID;
    if (segmentID && meetingID) {
        fresh.meetingID = meetingID;
        fresh.language = services_.model.transcriptionLanguage(*meetingID);
        const Meeting* meeting = services_.store.meeting(*meetingID);
        if (const TranscriptSegment* segment = meeting ? passageIn(*meeting, *segmentID) : nullptr) {
            // `passageText` keeps the wording as it was on opening, for accept() to compare with
            // the store later. `accepted` starts the same but follows the user's edits.
            fresh.passageText = segment->text;
            fresh.accepted = segment->text;
            fresh.rangeStart = segment->startSeconds;
            fresh.rangeEnd = segment->endSeconds;
        }
    }
    form.set(std::move(fresh));
}

// Returns both pointers or neither, so callers need to test only `segment`. They point into the
// store's current copy; call this anew rather than keep them.
PassageRepairSheet::Shown PassageRepairSheet::shown() const {
    const Form& current = form.get();
    if (!current.meetingID || !current.segmentID) return {};
    const Meeting* meeting = services_.store.meeting(*current.meetingID);
    const TranscriptSegment* segment = meeting ? passageIn(*meeting, *current.segmentID) : nullptr;
    return segment ? Shown{meeting, segment} : Shown{};
}

ModelChoice PassageRepairSheet::choice() const {
    return PassageRepair::choice(form.get().engine, services_.store.settings().get().device.transcription,
                                 services_.speechAnalyzer.get().kind != SystemSpeechModelState::Kind::unavailable);
}

PassageRepairSheet::View PassageRepairSheet::view(const DateFormatter& dates) const {
    const Form& current = form.get();
    View view;
    view.open = current.segmentID.has_value();
    if (!view.open) return view;
    const Shown passage = shown();
    if (!passage.segment) {
        view.gone = true;
        view.goneText = PassageRepair::kPassageGone;
        return view;
    }
    const Meeting& meeting = *passage.meeting;
    view.originalText = passage.segment->text;
    // Walks the revisions from the back, so the one stored last is listed first.
    for (const PassageRevision& revision : meeting.passageRevisions | std::views::reverse) {
        if (revision.segmentID != passage.segment->id) continue;
        view.earlierLines.push_back(dates.format(revision.changedAt) + " · " + revision.engine + ": " +
                                    revision.previousText);
    }
    if (!view.earlierLines.empty())
        view.earlierTitle = "Earlier wording (" + std::to_string(view.earlierLines.size()) + ")";
    const bool hasAudio = services_.audio.hasSavedAudio(*passage.segment, meeting);
    view.playEnabled = hasAudio;
    view.engines = {std::string(PassageRepair::kCurrentEngine), std::string(PassageRepair::kBuiltIn),
                    std::string(PassageRepair::kWhisper)};
    view.retryTitle = current.running ? retrying : retryThis;
    // Playing needs only saved audio; a retry must also wait for the one that runs.
    view.retryEnabled = !current.running && hasAudio;
    if (current.engine == PassageRepair::kWhisper) view.downloadNote = std::string(PassageRepair::kFirstRetryDownloads);
    view.choice = choice();
    view.offDeviceNote = PassageRepair::offDeviceNotice(view.choice);
    if (meeting.transcriptUserEdited()) view.editedTranscriptNote = std::string(editedTranscript);
    // Text of white space alone cannot be accepted; accept() makes the same test again.
    view.acceptEnabled = !Whitespace::trimmed(current.accepted).empty();
    return view;
}

Subscriptions PassageRepairSheet::observe(const std::function<void()>& onChange) const {
    Subscriptions made;
    made += form.observe(onChange);
    made += services_.store.meetings().observe(onChange);
    made += services_.store.settings().observe(onChange);
    return made;
}

// Edits a copy and sets it once, so an edit of several fields, such as both ends of the range,
// never shows half done.
void PassageRepairSheet::change(const std::function<void(Form&)>& edit) {
    Form changed = form.get();
    edit(changed);
    form.set(std::move(changed));
}

void PassageRepairSheet::setRange(double start, double end) {
    change([&](Form& f) {
        f.rangeStart = start;
        f.rangeEnd = end;
    });
}
void PassageRepairSheet::setAccepted(std::string text) {
    change([&](Form& f) { f.accepted = std::move(text); });
}
void PassageRepairSheet::setVocabularyTerm(std::string term) {
    change([&](Form& f) { f.vocabularyTerm = std::move(term); });
}
void PassageRepairSheet::setHeardAs(std::string phrase) {
    change([&](Form& f) { f.heardAs = std::move(phrase); });
}
void PassageRepairSheet::setEngine(std::string entry) {
    change([&](Form& f) { f.engine = std::move(entry); });
}
void PassageRepairSheet::setLanguage(TranscriptionLanguage language) {
    change([&](Form& f) { f.language = std::move(language); });
}

void PassageRepairSheet::play() {
    const Shown passage = shown();
    if (passage.segment && services_.audio.hasSavedAudio(*passage.segment, *passage.meeting)) {
        services_.audio.play(*passage.segment, passage.meeting->id);
    }
}

// Checks everything that can fail early before it marks the form as running. A missing passage, a
// running retry or an artifact the meeting does not list ends it silently; a bad range puts its
// message in the form.
void PassageRepairSheet::retry() {
    const Shown passage = shown();
    if (!passage.segment || form.get().running) return;
    const bool recorded = std::ranges::any_of(passage.meeting->audio, [&](const AudioArtifact& artifact) {
        return artifact.id == passage.segment->audioArtifactID;
    });
    if (!recorded) return;
    if (std::optional<std::string> invalid = PassageRepair::rangeError(form.get().rangeStart, form.get().rangeEnd)) {
        change([&](Form& f) { f.error = std::move(invalid); });
        return;
    }
    // Set before the task is spawned, so a second call stops at the `running` test above. The old
    // candidate goes too, so a failed retry does not leave an earlier result looking like its own.
    change([](Form& f) {
        f.running = true;
        f.error.reset();
        f.candidate.clear();
        f.candidateEngine.clear();
    });
    // Copies the session number and the form, so later edits of the range or language do not reach
    // this run. The lambda only passes them on: runRetry() takes them by value and keeps them in
    // its own frame while it waits.
    tasks_.spawn(
        [this, session = session_, started = form.get()]() -> Task<void> { return runRetry(session, started); });
}

Task<void> PassageRepairSheet::runRetry(std::uint64_t session, Form started) {
    // The random name keeps the clips of two runs apart, for instance when the sheet is reopened
    // during a retry.
    const std::filesystem::path clip = services_.temporaryFolder / ("nolt-passage-" + UUID::random().text() + ".m4a");
    // No failure means either that a candidate was set or that the session ended meanwhile.
    // Returning here on every outcome lets the clip be removed in one place.
    const std::optional<std::string> failure = co_await recognize(session, started, clip);
    (void)services_.files.removeFile(clip);
    // Comes after the removal, so an outdated run still deletes its clip. If the run began in
    // session 4 and the sheet has since been opened for another passage as session 5, it must not
    // clear that form's `running` or show its error there.
    if (session != session_) co_return;
    change([&](Form& f) {
        f.running = false;
        if (failure) f.error = failure;
    });
}

// Returns the message to show, or nothing.
Task<std::optional<std::string>> PassageRepairSheet::recognize(std::uint64_t session, Form started,
                                                               std::filesystem::path clip) {
    const Meeting* meeting = services_.store.meeting(*started.meetingID);
    const TranscriptSegment* segment = meeting ? passageIn(*meeting, *started.segmentID) : nullptr;
    if (!segment) co_return std::string(PassageRepair::kChangedWhileRecognizing);
    // A copy, because the pointers above may no longer hold once the coroutine has waited.
    const std::string startingText = segment->text;
    // Settled once, so the model that transcribes is also the one named beside the candidate, even
    // if the engine is changed meanwhile.
    const ModelChoice used = choice();
    std::optional<std::filesystem::path> recording;
    for (const AudioArtifact& artifact : meeting->audio) {
        if (artifact.id == segment->audioArtifactID)
            recording = services_.store.repository().audioURL(*meeting, artifact);
    }
    if (!recording) co_return std::string(SavedAudioActions::recordingUnavailable);
    std::vector<std::string> hints = MeetingCalendarLink::transcriptionVocabulary(
        services_.store.settings().get().synced.vocabulary, meeting, vocabularyLimit);

    std::expected<void, std::string> cut = co_await services_.clips.exportClip(
        *recording, started.rangeStart, started.rangeEnd, PassageRepair::kClipPadding, clip);
    if (!cut) co_return cut.error();
    std::expected<TranscriptionResult, AIError> heard =
        co_await services_.ai.transcribe(clip, used, started.language, std::move(hints));
    if (!heard) co_return heard.error().message();

    // Looks the passage up afresh after the waits. If its wording has changed since the start, the
    // result is dropped, for it would answer a text that is no longer there.
    const Meeting* now = services_.store.meeting(*started.meetingID);
    const TranscriptSegment* current = now ? passageIn(*now, *started.segmentID) : nullptr;
    if (!current || current->text != startingText) co_return std::string(PassageRepair::kChangedWhileRecognizing);
    // Stands before any write to the form, which by now may belong to another passage.
    if (session != session_) co_return std::nullopt;
    const std::string candidate = trimmed(heard->text);
    if (candidate.empty()) co_return std::string(PassageRepair::kNoWords);
    // Fills the accept field as well, replacing what stood there, so the user can take the result
    // as it is or edit it first.
    change([&](Form& f) {
        f.candidate = candidate;
        f.candidateEngine = std::string(shownProviderName(used));
        f.accepted = candidate;
    });
    co_return std::nullopt;
}

// True only when the sheet has closed. Blank text or no chosen passage returns false without a
// message; the refusals further down put theirs in the form.
bool PassageRepairSheet::accept() {
    const Form current = form.get();
    const Shown passage = shown();
    if (!current.segmentID || Whitespace::trimmed(current.accepted).empty()) return false;
    auto refuse = [this](std::string_view why) {
        change([&](Form& f) { f.error = std::string(why); });
        return false;
    };
    // A passage changed since the sheet opened is not overwritten with a correction of its
    // earlier wording.
    if (!passage.segment || passage.segment->text != current.passageText) {
        return refuse(PassageRepair::kChangedBeforeAccept);
    }
    const std::string engine =
        PassageRepair::revisionEngine(current.accepted, current.candidate, current.candidateEngine);
    const std::string term = trimmed(current.vocabularyTerm);
    const std::string misheard = trimmed(current.heardAs);
    const Timestamp now = services_.loop.clock().now();
    const UUID segmentID = passage.segment->id;

    // Works on a copy, so a refusal below leaves the stored meeting untouched even though the copy
    // already has the new wording.
    Meeting corrected = *passage.meeting;
    const bool changed = MeetingPassages::acceptPassageText(corrected, current.accepted, segmentID, engine, now);
    // A misheard phrase can be taught only with its correct term and along with a real change of
    // wording. With "heard as" filled in and the term empty, nothing is saved.
    if (!misheard.empty()) {
        const bool taught =
            changed && !term.empty() && MeetingTermContext::record(misheard, term, segmentID, corrected, now);
        if (!taught) return refuse(PassageRepair::kTeachBothForms);
    }
    // Accepting the wording the passage already has only teaches the term.
    if (changed) services_.store.update(std::move(corrected), MeetingStore::SaveTiming::immediate);

    // Reached only once nothing can be refused any more, so a refused correction does not add its
    // term to the vocabulary.
    if (!term.empty()) {
        AppSettings settings = services_.store.settings().get();
        std::string lines;
        for (const std::string& known : settings.synced.vocabulary) lines += known + "\n";
        // Joins the known terms one per line with the new one last, so the whole list passes
        // through one parser. With "Ana" and "Bo" known and "Cy" new, it reads three lines.
        std::vector<std::string> vocabulary = PersonalVocabulary::parse(lines + term);
        // Settings are stored only if the parsed list differs and keeps within the limit;
        // otherwise the vocabulary stays as it is and the correction still stands.
        if (vocabulary.size() <= vocabularyLimit && vocabulary != settings.synced.vocabulary) {
            settings.synced.vocabulary = std::move(vocabulary);
            services_.store.setSettings(std::move(settings));
        }
    }
    close();
    return true;
}

// Clearing the shared identifier leads back to opened() through the subscription, which empties
// the form and ends the session of a running retry.
void PassageRepairSheet::close() { services_.repairSegmentID.set(std::nullopt); }

}  // namespace nolt
