/*
 * Keeps a snapshot of one meeting's speakers section for QML. refresh() reads the store, finder,
 * model and gate, then rebuilds the roster, the panel and the rows together, and the getters
 * convert what it left behind. Observed changes pass through schedule(), which folds them into one
 * queued refresh, while a new meeting or filter refreshes at once. The editing calls look speakers
 * up by ID in the current roster and hand them to the roster actions.
 */
#include "SpeakersPanelFacade.h"

#include "app/base/qt/QtString.h"
#include "app/speakers/SpeakerNameSuggestions.h"

#include <QMetaObject>

#include "app/speakers/PassageSpeakerTag.h"

namespace nolt {

namespace {

// The merge targets become two parallel lists, so an index must mean the same target in mergeIDs
// and mergeNames; both are filled in the same pass for that reason.
SpeakerRowValue rowValue(const SpeakersPanel::Row& row) {
    SpeakerRowValue value{
        .speakerID = qtString(row.speakerID),
        .name = qtString(row.name),
        .nameHelp = qtString(row.nameHelp),
        .showsPencil = row.showsPencil,
        .countText = qtString(row.countText),
        .optionsLabel = qtString(row.optionsLabel),
        .nameEntry = qtString(row.nameEntry),
        .filterEntry = qtString(row.filterEntry),
        .filtered = row.filtered,
        .colorIndex = row.colorIndex.value_or(-1),
        .canSeparate = row.canSeparate,
        .canClearName = row.canClearName,
    };
    for (const SpeakersPanel::Target& target : row.mergeTargets) {
        value.mergeIDs.push_back(qtString(target.speakerID));
        value.mergeNames.push_back(qtString(target.name));
    }
    return value;
}

}  // namespace

SpeakersPanelFacade::SpeakersPanelFacade(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // The callback captures this, so the subscriptions must not outlive the facade. subscriptions_
    // is the last member declared and therefore the first destroyed, while the rest of the state
    // still exists.
    auto changed = [this] { schedule(); };
    subscriptions_ += services_.store.meetings().observe(changed);
    subscriptions_ += services_.store.settings().observe(changed);
    subscriptions_ += services_.finder.speakerAnalysisProgress.observe(changed);
    subscriptions_ += services_.finder.speakerAnalysisError.observe(changed);
    subscriptions_ += services_.finder.speakerAnalysisErrorID.observe(changed);
    subscriptions_ += services_.finder.speakerCandidateChanges().observe(changed);
    // What holds the meeting actions.
    services_.model.observeActivity(subscriptions_, changed);
}

// Gives back a copy rather than a pointer into the roster, because refresh() can replace roster_
// while a caller still holds its speaker. No roster and an unknown ID both give nullopt.
std::optional<SpeakerRoster::Speaker> SpeakersPanelFacade::speaker(const std::string& speakerID) const {
    if (!roster_) return std::nullopt;
    const SpeakerRoster::Speaker* found = roster_->speaker(speakerID);
    return found ? std::optional(*found) : std::nullopt;
}

// The call is queued, so several changes made in a row end in one refresh that sees them all. With
// the facade as its context object, Qt drops the pending call if the facade is destroyed first.
void SpeakersPanelFacade::schedule() {
    if (scheduled_) return;
    scheduled_ = true;
    QMetaObject::invokeMethod(
        this, [this] { refresh(); }, Qt::QueuedConnection);
}

void SpeakersPanelFacade::refresh() {
    // Cleared before anything is read, so a change reported during the work below queues another
    // refresh instead of being swallowed.
    scheduled_ = false;
    const MeetingList& meetings = services_.store.meetings().get();
    const std::optional<std::size_t> at = meetingID_ ? meetings.indexOf(*meetingID_) : std::nullopt;
    const std::shared_ptr<const Meeting> shown = at ? meetings.entries()[*at] : nullptr;
    // No meeting set and a meeting gone from the list end alike: what was derived from it is
    // dropped. meetingID_ and filter_ stay, so if the meeting turns up in the list later, the next
    // refresh shows it again.
    if (!shown) {
        roster_.reset();
        panel_ = {};
        rows_.clear();
        editingID_.reset();
        editor_.reset();
        emit changed();
        return;
    }
    const std::optional<std::string>& yourName = services_.store.settings().get().synced.yourName;
    roster_ = services_.renderCache.roster(shown, yourName);
    SpeakerFinder& finder = services_.finder;
    // The finder holds one error with the ID it belongs to. An error of another meeting is passed
    // on as none; meetingID_ is set at this point, so an empty error ID cannot match it.
    const bool errorIsThis = finder.speakerAnalysisErrorID.get() == meetingID_;
    const bool running = services_.model.speakerAnalysisID.get() == meetingID_;
    panel_ = SpeakersPanel::build({
        .meeting = *shown,
        .roster = *roster_,
        .running = running,
        .progress = finder.speakerAnalysisProgress.get(),
        .error = errorIsThis ? finder.speakerAnalysisError.get() : std::nullopt,
        .hasCandidates = !finder.speakerAnalysisCandidates(*shown).empty(),
        .actionBlocked = services_.gate.actionBlocked(),
        .filter = filter_,
    });
    rows_.clear();
    for (const SpeakersPanel::Row& row : panel_.rows) rows_.push_back(rowValue(row));
    // An editor whose speaker left the roster closes.
    if (editingID_ && !speaker(*editingID_)) {
        // The suggestion lists are left as they are here; edit() clears them before it fills them
        // again.
        editingID_.reset();
        editor_.reset();
    }
    emit changed();
}

QString SpeakersPanelFacade::meetingID() const { return meetingID_ ? qtString(meetingID_->text()) : QString(); }

// Text that does not parse as a UUID leaves no meeting shown. The editor is closed before the
// refresh, because refresh() would keep it open if the new roster happened to hold a speaker with
// the same ID.
void SpeakersPanelFacade::setMeetingID(const QString& meetingID) {
    const std::optional<UUID> parsed = UUID::parse(plainString(meetingID));
    if (parsed == meetingID_) return;
    meetingID_ = parsed;
    editingID_.reset();
    editor_.reset();
    refresh();
}

QString SpeakersPanelFacade::filter() const { return qtStringOrEmpty(filter_); }

// An empty string stands for no filter. Setting the value already held returns early, without a
// rebuild or a changed() signal.
void SpeakersPanelFacade::setFilter(const QString& speakerID) {
    std::optional<std::string> filter = speakerID.isEmpty() ? std::nullopt : std::optional(plainString(speakerID));
    if (filter == filter_) return;
    filter_ = std::move(filter);
    refresh();
}

// These read the last refresh's result, so between a store change and the queued refresh they
// still give the earlier values.
QString SpeakersPanelFacade::findTitle() const { return qtString(panel_.findTitle); }
QString SpeakersPanelFacade::findHelp() const { return qtString(panel_.findHelp); }
QString SpeakersPanelFacade::progressMessage() const { return qtString(panel_.progressMessage); }
QString SpeakersPanelFacade::cancelHelp() const { return qtString(SpeakersPanel::cancelHelp); }
QString SpeakersPanelFacade::error() const { return qtStringOrEmpty(panel_.error); }
QString SpeakersPanelFacade::uncertainText() const { return qtStringOrEmpty(panel_.uncertainText); }
QString SpeakersPanelFacade::uncertainHelp() const { return qtString(SpeakersPanel::uncertainHelp); }
QString SpeakersPanelFacade::reviewHelp() const { return qtString(SpeakersPanel::reviewHelp); }
QString SpeakersPanelFacade::footnote() const { return qtStringOrEmpty(panel_.footnote); }
QString SpeakersPanelFacade::editingID() const { return qtStringOrEmpty(editingID_); }
QString SpeakersPanelFacade::editorTitle() const { return editor_ ? qtString(editor_->title) : QString(); }
QString SpeakersPanelFacade::editorExplanation() const { return editor_ ? qtString(editor_->explanation) : QString(); }
QString SpeakersPanelFacade::editorPlaceholder() const { return editor_ ? qtString(editor_->placeholder) : QString(); }
QString SpeakersPanelFacade::editorName() const { return editor_ ? qtString(editor_->name) : QString(); }
QString SpeakersPanelFacade::editorClearTitle() const {
    return editor_ ? qtStringOrEmpty(editor_->clearTitle) : QString();
}

void SpeakersPanelFacade::find() {
    // QML can call this at any time, so the conditions that show and enable the button are checked
    // again, as they stood at the last refresh.
    if (!meetingID_ || !panel_.showsFind || !panel_.findEnabled) return;
    services_.finder.startSpeakerAnalysis(*meetingID_);
}

void SpeakersPanelFacade::cancel() { services_.finder.stopSpeakerAnalysis(); }

// An ID with no speaker in the roster closes the editor. The editor is local state that no
// observed source reports, so changed() is emitted here directly.
void SpeakersPanelFacade::edit(const QString& speakerID) {
    const std::optional<SpeakerRoster::Speaker> found = speaker(plainString(speakerID));
    suggestions_.clear();
    reasons_.clear();
    if (!found) {
        editingID_.reset();
        editor_.reset();
    } else {
        // The editor is filled once, from this copy of the speaker. Later refreshes close it or
        // leave it alone but never refill it.
        editingID_ = found->id;
        const std::optional<std::string>& yourName = services_.store.settings().get().synced.yourName;
        editor_ = SpeakerNameEditor::open(*found, yourName);
        const Meeting* shown = meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
        if (shown && roster_) {
            for (const SpeakerNameSuggestion& suggestion :
                 SpeakerNameSuggestions::suggestions(&*found, *shown, *roster_, yourName, 6, tagger_)) {
                // A suggestion and its reason share an index, so both lists must grow together.
                suggestions_.push_back(qtString(suggestion.name));
                reasons_.push_back(qtString(suggestion.reason));
            }
        }
    }
    emit changed();
}

void SpeakersPanelFacade::saveName(const QString& name) {
    // The speaker is fetched before editingID_ is cleared, since the lookup needs that ID. If the
    // speaker has left the roster, the editor still closes and nothing is stored.
    const std::optional<SpeakerRoster::Speaker> found = editingID_ ? speaker(*editingID_) : std::nullopt;
    editingID_.reset();
    editor_.reset();
    if (found && meetingID_) services_.actions.saveName(*found, plainString(name), *meetingID_);
    emit changed();
}

// Both speakers must be in the current roster, so a menu entry gone stale does nothing. changed()
// is not emitted here: the panel follows when the store reports the altered meeting.
void SpeakersPanelFacade::merge(const QString& speakerID, const QString& targetID) {
    const std::optional<SpeakerRoster::Speaker> source = speaker(plainString(speakerID));
    const std::optional<SpeakerRoster::Speaker> target = speaker(plainString(targetID));
    if (source && target && meetingID_) services_.actions.merge(*source, *target, *meetingID_);
}

void SpeakersPanelFacade::separate(const QString& speakerID) {
    const std::optional<SpeakerRoster::Speaker> found = speaker(plainString(speakerID));
    if (found && meetingID_) services_.actions.separateVoices(*found, *meetingID_);
}

void SpeakersPanelFacade::clearName(const QString& speakerID) {
    const std::optional<SpeakerRoster::Speaker> found = speaker(plainString(speakerID));
    // Passing nullopt asks for no name at all, whereas saveName() hands on the typed text, even
    // when it is empty.
    if (found && meetingID_) services_.actions.rename(*found, std::nullopt, *meetingID_);
}

void SpeakersPanelFacade::assignPassage(const QString& passageID, const QString& speakerID) {
    const std::optional<UUID> passage = UUID::parse(plainString(passageID));
    const std::optional<SpeakerRoster::Speaker> found = speaker(plainString(speakerID));
    if (passage && found && meetingID_) services_.actions.assign(*passage, *found, *meetingID_);
}

void SpeakersPanelFacade::assignPassageToName(const QString& passageID, const QString& name) {
    const std::optional<UUID> passage = UUID::parse(plainString(passageID));
    // The whole roster goes along instead of one speaker, because the typed name need not belong
    // to anyone in it yet.
    if (passage && meetingID_ && roster_)
        services_.actions.assignToName(*passage, plainString(name), *roster_, *meetingID_);
}

void SpeakersPanelFacade::clearPassage(const QString& passageID) {
    const std::optional<UUID> passage = UUID::parse(plainString(passageID));
    if (passage && meetingID_) services_.actions.clearAssignment(*passage, *meetingID_);
}

QString SpeakersPanelFacade::tagPromptTitle() const { return qtString(PassageSpeakerTag::promptTitle); }
QString SpeakersPanelFacade::tagPromptMessage() const { return qtString(PassageSpeakerTag::promptMessage); }

}  // namespace nolt
