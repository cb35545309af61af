/*
 * Turns the stored meeting into what the review window shows and turns the person's choices into
 * guarded edits. Reading goes through presentation(), which also repairs the chosen group, then
 * current() and visible(), and view() assembles the result without keeping it. Edits build an
 * action plus the snapshot it is meant for and meet in apply(), which sets the outcome text, the
 * selection and the undo history. Merging and naming take two steps: the first stores ids and a
 * snapshot, the second uses them up. Until open() has set a meeting, these paths find none and do
 * nothing.
 */
#include "app/speakers/SpeakerReviewWindow.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "app/speakers/SpeakersPanel.h"
#include "app/store/LibraryPassageAudio.h"
#include "core/text/AudioTimeText.h"
#include "core/text/OutsideText.h"
#include "core/text/TextFolding.h"

namespace nolt {

namespace {

using namespace SpeakerReviewActions;

// Singular only for exactly one: 1 gives "1 passage", 0 gives "0 passages".
std::string passagesText(std::size_t count) { return fmt::format("{} passage{}", count, count == 1 ? "" : "s"); }

}  // namespace

// Null before open() and when the store has no such meeting. Callers look it up again for each
// operation instead of keeping the pointer.
const Meeting* SpeakerReviewWindow::meeting() const {
    return meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
}

// Asked for at each call, not remembered from the last view(). An edit that waits for an answer
// therefore has to keep its own copy, as PendingMerge and PendingName do.
std::optional<SpeakerReviewSnapshot> SpeakerReviewWindow::shownSnapshot() const {
    return meetingID_ ? services_.editing.snapshot(*meetingID_) : std::nullopt;
}

// Drops everything tied to the previous meeting before presentation() runs, because that call
// already picks a group and fills in the name field. Clearing afterwards would wipe that choice.
void SpeakerReviewWindow::open(const UUID& meetingID) {
    meetingID_ = meetingID;
    groupID_.clear();
    selected_.clear();
    newName_.clear();
    query_.clear();
    needsReviewOnly_ = false;
    result_.reset();
    history_.clear();
    pendingMerge_.reset();
    pendingName_.reset();
    prioritizeReview_ = true;
    const SpeakerReviewPresentation* shown = presentation();
    if (!shown || shown->groups.empty()) return;
    // The group with the most passages to review; the earliest of equals.
    const auto most = std::ranges::max_element(shown->groups, std::less<>(),
                                               [](const SpeakerReviewGroup& group) { return group.needsReviewCount; });
    // With 0, 3 and 3 passages to review, the second group opens; when no group has any, the first
    // one does.
    const auto first = std::ranges::find(shown->groups, most->needsReviewCount, &SpeakerReviewGroup::needsReviewCount);
    choose(first->group.id);
}

// Asked for each listed row on each view() and again when a sample is picked, so a recording that
// disappears stops being offered at the next drawing.
bool SpeakerReviewWindow::playable(const Meeting& meeting, const TranscriptSegment& passage) const {
    return LibraryPassageAudio(services_.store, services_.files).hasSavedAudio(passage, meeting);
}

// Not a plain getter: when the chosen group is gone it calls choose(), which empties the selection
// and resets the typed name. Methods that use groupID_ or selected_ together with the groups call
// this first, so that both refer to a group that exists.
const SpeakerReviewPresentation* SpeakerReviewWindow::presentation() {
    const Meeting* stored = meeting();
    if (!stored) return nullptr;
    const SpeakerReviewPresentation& shown = cache_.presentation(*stored, yourName());
    // A group that went (merged away, say) gives way to the first.
    if (!std::ranges::any_of(shown.groups,
                             [&](const SpeakerReviewGroup& group) { return group.group.id == groupID_; })) {
        const std::string first = shown.groups.empty() ? std::string() : shown.groups.front().group.id;
        // With no groups, first is empty and so is groupID_ after the first pass. Without this
        // test each drawing would call choose() again and erase the name being typed.
        if (first != groupID_) choose(first);
    }
    return &shown;
}

// Falls back to the first group if the chosen id is missing, and gives null only when the meeting
// has no groups.
const SpeakerReviewGroup* SpeakerReviewWindow::current(const SpeakerReviewPresentation& shown) const {
    for (const SpeakerReviewGroup& group : shown.groups) {
        if (group.group.id == groupID_) return &group;
    }
    return shown.groups.empty() ? nullptr : &shown.groups.front();
}

// Applies both filters together and keeps the group's passage order. The result points into the
// group's own passages, so it must not outlive the presentation the group came from.
std::vector<const SpeakerReviewPassage*> SpeakerReviewWindow::visible(const SpeakerReviewGroup* group) const {
    std::vector<const SpeakerReviewPassage*> shown;
    if (!group) return shown;
    const std::string folded = TextFolding::folded(query_);
    // A query of nothing but whitespace counts as no search and lets all passages through to the
    // review filter.
    const bool searching =
        std::ranges::any_of(folded, [](char c) { return c != ' ' && c != '\n' && c != '\t' && c != '\r'; });
    // Only the ends are trimmed: "  two words " looks for "two words", with the inner space as
    // part of the match. The query is folded first, and the comparison is with the passage's
    // prepared searchText, not its displayed text.
    std::string trimmed = folded;
    if (searching) {
        trimmed.erase(0, trimmed.find_first_not_of(" \t\r\n"));
        trimmed.erase(trimmed.find_last_not_of(" \t\r\n") + 1);
    }
    for (const SpeakerReviewPassage& passage : group->passages) {
        if (needsReviewOnly_ && !passage.strength.needsReview()) continue;
        if (searching && passage.searchText.find(trimmed) == std::string::npos) continue;
        shown.push_back(&passage);
    }
    return shown;
}

// Gives the ids a bulk edit may touch and narrows selected_ to the same set, so a passage hidden
// by a filter is not changed unseen. The narrowing lasts: with three selected and a search that
// shows one of them, clearing the search leaves one selected. With no presentation the selection
// stays as it was.
std::set<UUID> SpeakerReviewWindow::selectedShown() {
    std::set<UUID> shownSelected;
    const SpeakerReviewPresentation* shown = presentation();
    if (!shown) return shownSelected;
    for (const SpeakerReviewPassage* passage : visible(current(*shown))) {
        if (selected_.contains(passage->segment.id)) shownSelected.insert(passage->segment.id);
    }
    // Passages that left the list leave the selection too.
    selected_ = shownSelected;
    return shownSelected;
}

// Computes what can be done now as well as what is shown, so the flags hold only for the moment of
// the call. A missing meeting gives a default View with exists false and the actions off.
SpeakerReviewWindow::View SpeakerReviewWindow::view() {
    View view;
    const SpeakerReviewPresentation* shown = presentation();
    const Meeting* stored = meeting();
    if (!shown || !stored) return view;
    view.exists = true;
    view.meetingTitle = stored->title;
    const bool blocked = services_.editing.blocked();
    view.canEdit = !blocked;
    // The header's find button and progress are the speakers section's.
    SpeakerFinder& finder = services_.finder;
    const SpeakersPanel finding = SpeakersPanel::build({
        .meeting = *stored,
        .roster = shown->roster,
        .running = services_.model.speakerAnalysisID.get() == meetingID_,
        .progress = finder.speakerAnalysisProgress.get(),
        .error = finder.speakerAnalysisErrorID.get() == meetingID_ ? finder.speakerAnalysisError.get() : std::nullopt,
        .hasCandidates = !finder.speakerAnalysisCandidates(*stored).empty(),
        .actionBlocked = blocked,
    });
    view.findTitle = finding.findTitle;
    view.canFind = finding.findEnabled;
    view.finding = finding.running;
    view.findingMessage = finding.progressMessage;
    view.findError = finding.error.value_or("");
    // While the speaker search of this meeting is what blocks editing, its own progress message
    // explains the wait, so this text is held back.
    if (blocked && !finding.running) view.status = "Finish recording or processing before changing speakers.";
    view.showsMicrophone = std::ranges::any_of(stored->audio, [](const AudioArtifact& artifact) {
        return artifact.source == AudioArtifact::Source::microphone;
    });
    view.separatesMicrophone = stored->captureMode == MeetingCaptureMode::otherDevice;
    view.prioritizeReview = prioritizeReview_;
    const SpeakerReviewGroup* group = current(*shown);
    std::vector<const SpeakerReviewGroup*> ordered;
    // Pointers are sorted, not groups, so the cached order stays intact and the test for the
    // chosen group can compare addresses. Counts of 1, 4, 0 and 4 come out as second, fourth,
    // first, third.
    for (const SpeakerReviewGroup& each : shown->groups) ordered.push_back(&each);
    // Needs review first: the most passages to review first, equals in their order.
    if (prioritizeReview_) std::ranges::stable_sort(ordered, std::greater<>(), &SpeakerReviewGroup::needsReviewCount);
    for (const SpeakerReviewGroup* each : ordered) {
        const std::size_t count = each->passages.size();
        view.groups.push_back(
            {.id = each->group.id,
             .name = each->group.name,
             .countText = passagesText(count),
             .summary = each->summary(),
             .accessibleName = fmt::format("{}, {} passages, {} need review", OutsideText::isolated(each->group.name),
                                           count, each->needsReviewCount),
             .chosen = each == group});
    }
    for (const SpeakerRoster::Speaker& speaker : shown->roster.speakers()) {
        view.moveTargets.push_back({speaker.id, speaker.name});
    }
    if (group) {
        view.hasGroup = true;
        view.groupName = group->group.name;
        // Null when the group has no speaker in the roster. Its passages are still listed and can
        // be moved, but naming, combining and separating are off.
        const SpeakerRoster::Speaker* speaker = shown->roster.speaker(group->group.id);
        view.hasSpeaker = speaker != nullptr;
        view.canSaveName = speaker && !blocked && MeetingSpeaker::cleaned(newName_).has_value();
        if (speaker) {
            for (const SpeakerRoster::Speaker& other : shown->roster.speakers()) {
                if (other.id != speaker->id) view.combineTargets.push_back({other.id, other.name});
            }
        }
        // Combining needs a second speaker as the target, so a roster of one leaves it off.
        view.canCombine = speaker && !blocked && shown->roster.speakers().size() >= 2;
        view.showsSeparate = speaker && speaker->personID && speaker->voices.size() >= 2;
        view.canSeparate = view.showsSeparate && !blocked;
        const std::vector<const SpeakerReviewPassage*> passages = visible(group);
        // Counts only selected passages that are listed, since selected_ can still hold ids that
        // the list no longer has. Twelve rows with three ticked read "12 shown · 3 selected", and
        // a selection with no listed passage does not enable moving.
        std::size_t selectedCount = 0;
        for (const SpeakerReviewPassage* passage : passages) {
            const bool selected = selected_.contains(passage->segment.id);
            selectedCount += selected ? 1 : 0;
            const std::string time = AudioTimeText::clock(passage->seconds);
            const bool needsReview = passage->strength.needsReview();
            view.passages.push_back({.id = passage->segment.id,
                                     .time = time,
                                     .selectLabel = "Select passage at " + time,
                                     .strength = std::string(passage->strength.label()),
                                     .help = std::string(passage->strength.help()),
                                     .explanation = needsReview ? std::string(passage->strength.help()) : std::string(),
                                     .needsReview = needsReview,
                                     .text = passage->segment.text,
                                     .selected = selected,
                                     .canListen = playable(*stored, passage->segment),
                                     .yourChoice = passage->strength.kind == SpeakerMatchStrength::Kind::yourChoice});
        }
        view.shownText = fmt::format("{} shown \u00B7 {} selected", passages.size(), selectedCount);
        view.hasSelection = selectedCount > 0;
        view.canMove = !blocked && view.hasSelection;
        view.canListenToSample = std::ranges::any_of(view.passages, &PassageRow::canListen);
    }
    // Undo is offered only while the meeting equals what the last edit left behind, so a later
    // change from elsewhere withdraws it. Dereferencing meetingID_ is fine here because a stored
    // meeting was found above.
    view.canUndo = !blocked && !history_.empty() && services_.editing.snapshot(*meetingID_) == history_.back().after;
    // The standing note fills this place until an edit or undo has an outcome to report; open()
    // brings it back.
    view.result = result_.value_or(std::string(footerNote));
    if (pendingMerge_) view.pendingMergeMessage = pendingMerge_->message;
    view.pendingName = pendingName_.has_value();
    view.storageError = services_.store.storageError().get().value_or("");
    view.canRetrySave = !services_.store.libraryOperation().get().has_value();
    return view;
}

// Choosing another group drops the selection, because the selected passages belong to the old
// list. Choosing the same group again keeps the selection but still throws away a half-typed name.
// The field starts with the speaker's name only if that speaker is named, so a placeholder label
// is not offered as a name to save.
void SpeakerReviewWindow::choose(const std::string& groupID) {
    if (groupID != groupID_) selected_.clear();
    groupID_ = groupID;
    newName_.clear();
    const Meeting* stored = meeting();
    if (!stored) return;
    const SpeakerReviewPresentation& shown = cache_.presentation(*stored, yourName());
    if (const SpeakerRoster::Speaker* speaker = shown.roster.speaker(groupID); speaker && speaker->isNamed) {
        newName_ = speaker->name;
    }
}

void SpeakerReviewWindow::setQuery(std::string query) {
    query_ = std::move(query);
    // Called for its side effect: passages the new search hides are deselected at once.
    selectedShown();
}

void SpeakerReviewWindow::setNeedsReviewOnly(bool on) {
    needsReviewOnly_ = on;
    selectedShown();
}

// Accepts an id without checking that it is listed; selectedShown() filters such ids out before a
// bulk edit uses them. Repeating the same call changes nothing.
void SpeakerReviewWindow::setSelected(const UUID& passageID, bool selected) {
    if (selected) {
        selected_.insert(passageID);
    } else {
        selected_.erase(passageID);
    }
}

// Replaces the selection instead of adding to it, and takes only what the search and the review
// filter let through.
void SpeakerReviewWindow::selectShown() {
    selected_.clear();
    const SpeakerReviewPresentation* shown = presentation();
    if (!shown) return;
    for (const SpeakerReviewPassage* passage : visible(current(*shown))) selected_.insert(passage->segment.id);
}

void SpeakerReviewWindow::clearSelection() { selected_.clear(); }

// Looks through the whole group, whatever the filters hide. If the first passage is a strong match
// with audio, the second needs review but has no audio and the third needs review and has audio,
// the third is played; without the third, the first is. With nothing playable, nothing happens.
void SpeakerReviewWindow::listenToSample() {
    const SpeakerReviewPresentation* shown = presentation();
    const Meeting* stored = meeting();
    if (!shown || !stored) return;
    const SpeakerReviewGroup* group = current(*shown);
    if (!group) return;
    // A passage that needs review first, else any that can be played.
    const SpeakerReviewPassage* sample = nullptr;
    for (const SpeakerReviewPassage& passage : group->passages) {
        if (passage.strength.needsReview() && playable(*stored, passage.segment)) {
            sample = &passage;
            break;
        }
    }
    for (const SpeakerReviewPassage& passage : group->passages) {
        if (sample) break;
        if (playable(*stored, passage.segment)) sample = &passage;
    }
    if (sample) services_.passages.play(sample->segment, stored->id);
}

// The one way edits of this window reach the store's meeting. The outcome has two layers: an error
// means the edit was refused, and a success without a value means there was nothing to change.
// Both leave history and selection alone, so the person can try again with the same passages.
void SpeakerReviewWindow::apply(const SpeakerReviewAction& action, const SpeakerReviewSnapshot& expected,
                                std::string_view message) {
    auto outcome = services_.editing.edit(action, expected);
    if (!outcome) {
        // Qualified because the parameter of the same name hides the function.
        result_ = std::string(nolt::message(outcome.error()));
        return;
    }
    if (!*outcome) {
        result_ = std::string(noChange);
        return;
    }
    // The history holds only changes that follow one another.
    if (!history_.empty() && history_.back().after != (*outcome)->before) history_.clear();
    history_.push_back(std::move(**outcome));
    // One entry is added at a time, so removing the oldest one is enough: the 21st change pushes
    // out the first.
    if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
    selected_.clear();
    result_ = std::string(message);
}

void SpeakerReviewWindow::saveName() {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(Rename{groupID_, newName_}, *shown, "Voice group named. Check any passages that still need listening.");
}

// Changes nothing yet; it only prepares the question. Ids are kept instead of the speaker
// pointers, which belong to a presentation that may be rebuilt before the answer. An unknown
// speaker on either side means no new question.
void SpeakerReviewWindow::combineWith(const std::string& targetID) {
    const SpeakerReviewPresentation* shown = presentation();
    const std::optional<SpeakerReviewSnapshot> snapshot = shownSnapshot();
    if (!shown || !snapshot) return;
    const SpeakerRoster::Speaker* source = shown->roster.speaker(groupID_);
    const SpeakerRoster::Speaker* target = shown->roster.speaker(targetID);
    if (!source || !target) return;
    pendingMerge_ = PendingMerge{
        .source = source->id,
        .target = target->id,
        .snapshot = *snapshot,
        .message = "Combine all voices in \u201C" + OutsideText::isolated(source->name) + "\u201D with \u201C" +
                   OutsideText::isolated(target->name) +
                   "\u201D when they are the same person. Passages that need listening will still need review. Undo is "
                   "available."};
}

void SpeakerReviewWindow::confirmMerge() {
    if (!pendingMerge_) return;
    // Moving the value out leaves the optional filled, so the reset is what closes the question.
    // It comes before apply(), so the question is gone even if the merge is refused, and a second
    // confirmation does nothing.
    const PendingMerge merge = std::move(*pendingMerge_);
    pendingMerge_.reset();
    apply(Merge{merge.source, merge.target}, merge.snapshot, "Voice groups combined. You can undo this change.");
}

void SpeakerReviewWindow::moveSelectedTo(const std::string& speakerID) {
    // Taken first because it may replace a vanished group and narrow the selection; only listed
    // passages are moved.
    const std::set<UUID> ids = selectedShown();
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(Assign{ids, speakerID}, *shown, "Selected passages moved.");
}

// Fixes the passages and the snapshot at the moment of asking, so later clicks in the list do not
// alter what the name will apply to. A new offer replaces a waiting one, and an empty set asks
// nothing.
void SpeakerReviewWindow::offerName(std::set<UUID> ids) {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown || ids.empty()) return;
    pendingName_ = PendingName{.ids = std::move(ids), .snapshot = *shown};
}

void SpeakerReviewWindow::offerNameForSelected() { offerName(selectedShown()); }

void SpeakerReviewWindow::offerNameForPassage(const UUID& passageID) { offerName({passageID}); }

void SpeakerReviewWindow::assignPendingName(const std::string& name) {
    if (!pendingName_) return;
    const PendingName pending = std::move(*pendingName_);
    pendingName_.reset();
    // Against the meeting as it was when the name was asked for: a change since is refused.
    apply(AssignToName{pending.ids, name}, pending.snapshot, "Selected passages assigned.");
}

// Searches the whole meeting, so the passage is found whatever group or filter is showing; an
// unknown id plays nothing.
void SpeakerReviewWindow::listen(const UUID& passageID) {
    const Meeting* stored = meeting();
    if (!stored) return;
    for (const TranscriptSegment& passage : stored->transcriptSegments) {
        if (passage.id == passageID) services_.passages.play(passage, stored->id);
    }
}

void SpeakerReviewWindow::assignPassage(const UUID& passageID, const std::string& speakerID) {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(Assign{{passageID}, speakerID}, *shown, "Passage moved.");
}

void SpeakerReviewWindow::useSuggestedSpeaker(const UUID& passageID) {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(ClearAssignments{{passageID}}, *shown, "Suggested speaker restored for this passage.");
}

// Repeats the checks behind the button, since recording or processing may have begun after the
// window was drawn. This bypasses apply() and adds no undo step; new analyses alter the snapshot,
// which makes earlier edits no longer undoable.
void SpeakerReviewWindow::find() {
    const Meeting* stored = meeting();
    if (!stored || services_.editing.blocked() || services_.finder.speakerAnalysisCandidates(*stored).empty()) return;
    services_.finder.startSpeakerAnalysis(stored->id);
}

// Only records the setting, as an edit that can be undone; voices are not separated until a
// speaker search runs.
void SpeakerReviewWindow::setSeparatesMicrophone(bool on) {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(SetCaptureMode{on ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::thisComputer}, *shown,
          "Microphone setting updated. Use Find speakers to separate voices.");
}

void SpeakerReviewWindow::retrySave() {
    // The same condition as canRetrySave, tested again at the click: no retry while the library is
    // busy with an operation.
    if (!services_.store.libraryOperation().get()) services_.store.retrySaving();
}

void SpeakerReviewWindow::useSuggestedSpeakers() {
    const std::set<UUID> ids = selectedShown();
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(ClearAssignments{ids}, *shown, "Selected passages returned to suggested speakers.");
}

void SpeakerReviewWindow::separateVoices() {
    const std::optional<SpeakerReviewSnapshot> shown = shownSnapshot();
    if (!shown) return;
    apply(SeparateVoices{groupID_}, *shown,
          "Combined voices separated. Passages you assigned individually keep your choice.");
}

// Steps back one change at a time, with no redo. A refused undo keeps its entry. After a
// successful one, the entry below ends where the removed one began, which is the rule apply()
// maintains, so undo can continue.
void SpeakerReviewWindow::undo() {
    if (history_.empty()) return;
    auto undone = services_.editing.undo(history_.back());
    if (!undone) {
        result_ = std::string(message(undone.error()));
        return;
    }
    history_.pop_back();
    selected_.clear();
    result_ = "Speaker change undone.";
}

}  // namespace nolt
