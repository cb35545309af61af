/*
 * Presents one meeting to the detail pane's QML and carries the pane's commands back. Changes in
 * the store, the app model, the window and other services queue one refresh, which asks the
 * presenter for a plain view, converts it to QML values and emits a signal for each group that
 * differs. Commands run the other way: they check the identifier or key they got, many of them
 * against the view last shown, and hand the work to the store edits, the window state or the
 * actions object. Changes they make come back through the same observers.
 */
#include "MeetingDetailFacade.h"

#include <QMetaObject>

#include <algorithm>

#include "DetailValues.h"
#include "app/capture/CaptureReceiptCard.h"
#include "app/detail/MeetingHeaderEdits.h"
#include "app/detail/NotesWorkspace.h"
#include "app/detail/NotesWorkspaceEdits.h"
#include "app/detail/PassageRow.h"
#include "app/detail/TranscriptEdits.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "core/model/PassageProblem.h"

namespace nolt {

using namespace DetailValues;
using Pane = MainWindowState::NotesPane;

namespace {

QString tintText(StatusBar::SymbolTint tint) {
    switch (tint) {
        case StatusBar::SymbolTint::red: return QStringLiteral("red");
        case StatusBar::SymbolTint::secondary: return QStringLiteral("secondary");
        case StatusBar::SymbolTint::plum: break;
    }
    return QStringLiteral("plum");
}

QString tintText(StatusBar::TrackTint tint) {
    switch (tint) {
        case StatusBar::TrackTint::good: return QStringLiteral("good");
        case StatusBar::TrackTint::caution: return QStringLiteral("caution");
        case StatusBar::TrackTint::problem: return QStringLiteral("problem");
        case StatusBar::TrackTint::idle: break;
    }
    return QStringLiteral("idle");
}

// Folds the tones into the words that tintText() gives for tracks: orange and yellow both become
// caution, and secondary becomes idle.
QString toneText(StatusTone tone) {
    switch (tone) {
        case StatusTone::green: return QStringLiteral("good");
        case StatusTone::orange: return QStringLiteral("caution");
        case StatusTone::red: return QStringLiteral("problem");
        case StatusTone::yellow: return QStringLiteral("caution");
        case StatusTone::secondary: break;
    }
    return QStringLiteral("idle");
}

QList<ActionEntry> actionList(const std::vector<ActionItem>& items) {
    QList<ActionEntry> list;
    for (const ActionItem& item : items) list.push_back(action(item));
    return list;
}

// An optional part of the bar, such as the pause button, becomes a flag and texts that are empty
// when the part is absent. The flag tells that case apart from a part that is present but has a
// blank text.
StatusBarValue statusValue(const StatusBar& bar) {
    StatusBarValue value;
    for (const StatusBar::Track& track : bar.tracks) {
        value.tracks.push_back(TrackValue{text(track.name), text(track.state), tintText(track.tint), text(track.help)});
    }
    const PrimaryControl& primary = bar.primary;
    value.title = text(bar.status.title);
    value.detail = text(bar.status.detail);
    value.symbol = symbol(bar.status.systemImage);
    value.symbolTint = tintText(bar.symbolTint);
    value.hasLiveLine = bar.liveTime.has_value();
    value.liveTime = text(bar.liveTime);
    value.systemNote = text(bar.systemNote);
    value.showsCheck = bar.checkRecordingHelp.has_value();
    value.checkHelp = text(bar.checkRecordingHelp);
    value.showsPause = bar.pause.has_value();
    value.pauseResumes = bar.pause && bar.pause->resumes;
    value.pauseTitle = bar.pause ? text(bar.pause->title) : QString();
    value.pauseSymbol = bar.pause ? symbol(bar.pause->systemImage) : QString();
    value.pauseHelp = bar.pause ? text(bar.pause->help) : QString();
    value.showsProgress = primary.progress.has_value();
    value.progress = text(primary.progress);
    value.primaryTitle = text(primary.title);
    value.primarySymbol = symbol(primary.systemImage);
    value.primaryHelp = text(primary.help);
    value.primaryTint = primary.tint == PrimaryControl::Tint::red ? QStringLiteral("red") : QStringLiteral("plum");
    value.primaryEnabled = primary.enabled;
    return value;
}

// A disabled entry that heads a section of a menu, or names what it cannot offer.
ActionEntry heading(std::string_view title) {
    ActionEntry entry;
    entry.title = text(title);
    entry.enabled = false;
    return entry;
}

void addTemplates(QList<ActionEntry>& list, const std::vector<MeetingHeader::TemplateRow>& rows) {
    for (const MeetingHeader::TemplateRow& row : rows) {
        ActionEntry entry;
        // selectTemplate() gets this key back and looks for it among the presets' raw values, then
        // among the identifiers of the person's templates.
        entry.key = text(row.id);
        entry.title = text(row.title);
        entry.checked = row.checked;
        list.push_back(entry);
    }
}

// The template menu: the built-in presets, then the person's templates.
QList<ActionEntry> templateItems(const MeetingHeader& header) {
    QList<ActionEntry> list{heading(MeetingHeader::builtInHeading)};
    addTemplates(list, header.builtIn);
    if (!header.showsYours) return list;
    ActionEntry yours = heading(MeetingHeader::yoursHeading);
    yours.separatorBefore = true;
    list.push_back(yours);
    // The active template can be missing from both lists. It is then named by a disabled, checked
    // entry above the person's templates, so the menu still shows what is in use but does not
    // offer it; an empty name adds no entry.
    if (header.activeUnlisted && !header.activeUnlisted->empty()) {
        ActionEntry active = heading(*header.activeUnlisted);
        active.checked = true;
        list.push_back(active);
    }
    addTemplates(list, header.yours);
    return list;
}

// A folder menu item's key: "unfiled", "newFolder" or the folder's identifier.
QString folderKey(const FolderMenuItem& item) {
    // chooseFolder() finds an entry by running this same function over the items again, so a key
    // needs to be distinct within the menu but is not parsed back.
    switch (item.kind) {
        case FolderMenuItem::Kind::unfiled: return QStringLiteral("unfiled");
        case FolderMenuItem::Kind::newFolder: return QStringLiteral("newFolder");
        case FolderMenuItem::Kind::folder: break;
    }
    return id(item.folderID);
}

FolderMenuValue folderValue(const MeetingHeader& header) {
    FolderMenuValue value{text(header.folderLabel),
                          symbol(header.folderSymbol),
                          text(header.folderAccessibleName),
                          text(FolderMenus::headerHelp),
                          {}};
    for (const FolderMenuItem& item : header.folderItems) {
        ActionEntry entry;
        entry.key = folderKey(item);
        entry.title = text(item.title);
        entry.checked = item.checked;
        // "New folder…" is a command, not a place to check.
        entry.checkable = item.kind != FolderMenuItem::Kind::newFolder;
        entry.enabled = item.enabled;
        entry.separatorBefore = item.dividerBefore;
        value.items.push_back(entry);
    }
    return value;
}

TagsValue tagsValue(const MeetingHeader& header) {
    TagsValue value;
    for (const MeetingHeader::Tag& tag : header.tags) {
        value.tags.push_back(TagValue{text(tag.text), text(tag.removeHelp), text(tag.removeAccessibleName)});
    }
    value.symbol = symbol("tag");
    value.removeSymbol = symbol("xmark");
    value.placeholder = text(header.tagPlaceholder);
    value.fieldWidth = header.tagFieldWidth;
    value.fieldAccessibleName = text(MeetingHeader::tagFieldAccessibleName);
    value.help = text(MeetingTagsEditor::help);
    return value;
}

// Fills what MeetingHeader holds; the consent and recorder parts stay at their defaults until
// show() adds them from other parts of the view.
MeetingHeaderValue headerValue(const MeetingHeader& header) {
    MeetingHeaderValue value;
    value.title = text(header.title);
    value.placeholder = text(MeetingHeader::titlePlaceholder);
    value.hasSuggestion = header.suggestion.has_value();
    value.suggestion = text(header.suggestion);
    value.suggestionText = header.suggestion ? text("Suggested: " + *header.suggestion) : QString();
    value.useTitle = text(MeetingHeader::useTitle);
    value.dismissTitle = text(MeetingHeader::dismissTitle);
    value.dismissHelp = text(MeetingHeader::dismissHelp);
    value.subjectTitle = text(MeetingHeader::suggestTitle);
    value.offersSubject = header.offersSubject;
    value.subjectEnabled = header.subjectEnabled;
    value.subjectHelp = text(MeetingHeader::suggestHelp);
    value.dateText = text(header.dateText);
    value.otherDevice = header.otherDevice;
    value.otherDeviceLabel = text(MeetingHeader::otherDeviceLabel);
    value.otherDeviceHelp = text(MeetingHeader::otherDeviceHelp);
    value.hasInvitees = header.invitees.has_value();
    value.invitees = text(header.invitees);
    value.inviteesHelp = text(header.inviteesHelp);
    value.templateLabel = text(header.templateLabel);
    value.templateAccessibleName = text(header.templateAccessibleName);
    value.templateHelp = text(MeetingHeader::templateHelp);
    value.templateItems = templateItems(header);
    value.transcriptToggle = text(header.transcriptToggle);
    value.transcriptSymbol = symbol(MeetingHeader::transcriptSymbol);
    value.folder = folderValue(header);
    value.tags = tagsValue(header);
    return value;
}

ConsentValue consentValue(const ConsentHeaderControl& control) {
    // The values are given by position, so their order has to follow ConsentValue's members. strip
    // and reminder are not among them; show() sets those two afterwards.
    return {text(control.title),
            symbol(control.systemImage),
            control.objected,
            text(control.help),
            actionList(control.items),
            text(control.noteDraft),
            actionList(control.copiedItems()),
            text(ConsentHeaderControl::noteTitle),
            text(ConsentHeaderControl::notePlaceholder),
            text(ConsentHeaderControl::noteMessage),
            text(ConsentHeaderControl::removalTitle),
            text(ConsentHeaderControl::removalConfirm),
            text(ConsentHeaderControl::removalMessage)};
}

RecorderValue recorderValue(const std::optional<RecorderImportedHeader>& recorder) {
    // The first member, true below, is what marks a present header; without one the value stays at
    // its defaults.
    if (!recorder) return {};
    RecorderValue value{true,
                        text(recorder->deviceLabel),
                        text(recorder->systemImage),
                        text(RecorderImportedHeader::deviceHelp),
                        recorder->timingEstimated,
                        text(RecorderImportedHeader::timingLabel),
                        text(RecorderImportedHeader::timingHelp),
                        text(recorder->calendarLabel),
                        {},
                        recorder->processing.has_value(),
                        recorder->processing ? text(recorder->processing->label) : QString(),
                        recorder->processing ? symbol(recorder->processing->systemImage) : QString(),
                        recorder->processing ? text(recorder->processing->help) : QString()};
    for (const RecorderImportedHeader::EventRow& row : recorder->events) {
        ActionEntry entry;
        entry.key = text(row.key);
        entry.title = text(row.title);
        value.events.push_back(entry);
    }
    // An empty list would open an empty menu, so one disabled entry says that there are no events.
    if (value.events.isEmpty()) value.events.push_back(heading(RecorderImportedHeader::noEvents));
    return value;
}

MoreMenuValue moreValue(const MoreMenu& menu) {
    return {text(MoreMenu::title), symbol(MoreMenu::systemImage), text(MoreMenu::help), actionList(menu.items)};
}

ReceiptValue receiptValue(const CaptureReceipt& receipt, const std::optional<Timestamp>& endedAt,
                          const DateFormatter& dates) {
    const CaptureReceiptCard card(receipt, std::nullopt);
    std::string headline = card.headline();
    // The ending is appended after a space, prefix first: headline, endedPrefix, then the time in
    // the day-and-time format that show() passes in. Without an ending the headline stands alone.
    if (endedAt) headline += " " + std::string(CaptureReceiptCard::endedPrefix) + dates.format(*endedAt);
    ReceiptValue value{text(headline),
                       text(card.trackSummary()),
                       symbol(card.symbol()),
                       toneText(card.tone()),
                       card.hasDetails(),
                       card.expanded(),
                       {}};
    // The details are read from a second card made with true, so they are passed on whatever
    // card.expanded() says, and the view can unfold them without asking again.
    for (const CaptureReceiptCard::Detail& detail : CaptureReceiptCard(receipt, true).details()) {
        value.details.push_back(ReceiptDetailValue{detail.symbol ? symbol(*detail.symbol) : QString(),
                                                   text(detail.text),
                                                   detail.style == CaptureReceiptCard::Style::emphasised});
    }
    return value;
}

// `places`: the app can open the place a warning names.
DetailLayoutValue layoutValue(const MeetingDetailLayout& layout, const DateFormatter& dates, bool places) {
    // The cost line and its help are not set here; show() adds them from the view before the
    // layout is compared.
    DetailLayoutValue value;
    for (const MeetingDetailLayout::Notice& notice : layout.recordingNotices) {
        value.recordingNotices.push_back(NoticeValue{text(notice.text), symbol(notice.systemImage)});
    }
    value.footerSymbol = symbol(layout.footerSymbol);
    for (const std::string& part : layout.footer) value.footer.push_back(text(part));
    value.statusBarOnTop = layout.statusBarOnTop;
    value.bandCap = layout.bandCap;
    value.workingMinimumHeight = layout.workingMinimumHeight;
    value.storageError = text(layout.storageError);
    value.unsaved = text(layout.unsaved);
    value.recoveryNotice = text(layout.recoveryNotice);
    value.showsRecordingBlock = layout.showsRecordingBlock;
    value.hasRecordingDetails = layout.recordingDetails.has_value();
    value.recordingDetails = text(layout.recordingDetails);
    value.fallbackDetail = text(layout.fallbackDetail);
    if (layout.recordingSpace) {
        value.recordingSpace = text(layout.recordingSpace->text);
        value.recordingSpaceCritical = layout.recordingSpace->critical;
        // Two conditions have to hold before the warning gets a button title: it names a place,
        // and places says the app can open it. openRecordingSpacePlace() relies on this test.
        if (places && layout.recordingSpace->place)
            value.recordingSpaceAction = text(openTitle(*layout.recordingSpace->place));
    }
    value.hasReceipt = layout.receipt.has_value();
    value.receiptKey = text(layout.receiptKey);
    if (layout.receipt) value.receipt = receiptValue(*layout.receipt, layout.receiptEndedAt, dates);
    return value;
}

NotesWorkspaceValue notesValue(const NotesWorkspace& notes) {
    NotesWorkspaceValue value;
    for (const NotesWorkspace::TermRow& row : notes.termRows)
        value.termRows.push_back(TermRowValue{id(row.id), text(row.text)});
    value.pane = notes.pane == Pane::enhanced ? QStringLiteral("enhanced") : QStringLiteral("draft");
    value.showsEnhancedToolbar = notes.showsEnhancedToolbar;
    value.rewriteEnabled = notes.rewriteEnabled;
    value.rewriteHelp = text(NotesWorkspace::rewriteHelp);
    value.summary = text(notes.summary.text);
    value.summaryComplete = notes.summary.complete;
    value.summaryHelp = text(NotesWorkspace::summaryHelp);
    value.editTitle = text(notes.editTitle);
    value.editHelp = text(notes.editHelp);
    value.showsDraftToolbar = notes.showsDraftToolbar;
    value.insertOutlineEnabled = notes.insertOutlineEnabled;
    value.draftHint = text(NotesWorkspace::draftHint);
    value.removeTermHelp = text(NotesWorkspace::removeTermHelp);
    value.showsFormattedNotes = notes.showsFormattedNotes;
    value.placeholder = text(notes.placeholder);
    value.showsMaterials = notes.materialsCount.has_value();
    value.materialsCount = text(notes.materialsCount);
    value.detailsHelp = text(MaterialRow::detailsHelp);
    value.pinnedTitle = text(PinnedMoments::title);
    return value;
}

TranscriptPaneValue transcriptValue(const TranscriptPane& pane, const PassageList& passages) {
    // Takes its texts from two sources: the pane for the controls around the transcript, the
    // passage list for the filter, the count and the no-results text. The language entries are
    // left out here and added by show(), as they come from a third part of the view.
    TranscriptPaneValue value;
    value.title = text(TranscriptPane::title);
    value.captureModeTitle = text(TranscriptPane::captureModeTitle);
    value.captureModes = QStringList{text(TranscriptPane::thisComputer), text(TranscriptPane::anotherDevice)};
    value.rememberChoiceTitle = text(TranscriptPane::rememberChoiceTitle);
    value.recordingsTitle = text(pane.recordingsTitle);
    value.partUnavailable = text(TranscriptPane::partUnavailable);
    value.quietExpectedText = text(TranscriptPane::quietExpectedText);
    value.noSpeechFound = text(TranscriptPane::noSpeechFound);
    value.retryTitle = text(TranscriptPane::retryTitle);
    value.hasToggle = pane.toggleTitle.has_value();
    value.toggleTitle = text(pane.toggleTitle);
    value.toggleHelp = text(pane.toggleHelp);
    value.otherDevice = pane.captureMode == MeetingCaptureMode::otherDevice;
    value.showsRememberChoice = pane.showsRememberChoice;
    value.rememberChoice = pane.rememberChoice;
    value.otherDeviceNote = text(pane.otherDeviceNote);
    value.showsLanguage = pane.showsLanguage;
    value.lastTranscribed = text(pane.lastTranscribed);
    value.languageHelp = text(TranscriptPane::languageHelp);
    value.importNote = text(pane.importNote);
    value.hasClaimBanner = pane.claimBanner.has_value();
    value.claimTitle = pane.claimBanner ? text(pane.claimBanner->title) : QString();
    value.claimText = pane.claimBanner ? text(pane.claimBanner->text) : QString();
    value.silenceGuidance = text(pane.silenceGuidance);
    if (pane.silenceGuidance) value.silenceSymbol = symbol(TranscriptPane::silenceSymbol);
    value.silenceExpected = pane.silenceExpected;
    value.showsSpeakers = pane.showsSpeakers;
    value.showsPassages = pane.showsPassages;
    value.placeholder = text(TranscriptPane::placeholder);
    value.retryHelp = text(TranscriptPane::retryHelp);
    value.playHelp = text(TranscriptPane::playHelp);
    value.hasFilter = passages.filter.has_value();
    value.filter = text(passages.filter);
    value.findPlaceholder = text(PassageList::findPlaceholder);
    value.pinHelp = text(PassageRow::pinHelp);
    value.passageCount = static_cast<int>(passages.size());
    value.noResults = text(passages.noResults);
    value.noResultsHint = text(PassageList::noResultsHint);
    return value;
}

}  // namespace

// services is moved into services_, so the other initialisers read the member. presenter_ and
// demoTour_ are built from services_, dates_, times_ and actions_, and members are made in the
// order the class declares them, whatever the order here; moving a declaration can hand out a
// member that is not made yet.
MeetingDetailFacade::MeetingDetailFacade(MeetingDetailServices services, std::string locale, QObject* parent)
    : QObject(parent), services_(std::move(services)), dates_(DateFormatter::forUse(DateFormatter::Use::dayAndTime)),
      times_(DateFormatter::forUse(DateFormatter::Use::timeOfDay)), actions_(services_),
      presenter_(services_, dates_, times_, locale), passages_(this), recordings_(this), materials_(this),
      pinned_(this),
      demoTour_(services_.onboarding ? std::make_unique<DemoTourFacade>(services_, actions_, *services_.onboarding)
                                     : nullptr) {
    // Live transcription is optional. Without its service live_ stays null, which is why
    // setMeetingID() tests it before passing the meeting on.
    if (services_.liveTranscript) {
        AppModel& model = services_.model;
        live_ = std::make_unique<LiveTranscriptFacade>(
            LiveTranscriptFacade::Services{.loop = services_.loop,
                                           .live = *services_.liveTranscript,
                                           .store = services_.store,
                                           .recording = model.activeID,
                                           .remembersChoice = model.rememberRecordingChoice,
                                           .actions = model,
                                           .speakers = services_.liveSpeakers});
    }
    subscribe();
}

MeetingDetailFacade::~MeetingDetailFacade() = default;

// The observers do not read the changed value: they ask for a refresh, which presents everything
// anew. A new source that the presenter depends on needs a line here, or the pane keeps showing
// old values until something else changes.
void MeetingDetailFacade::subscribe() {
    const auto later = [this] { scheduleRefresh(); };
    MeetingStore& store = services_.store;
    subscriptions_ += store.meetings().observe(later);
    subscriptions_ += store.settings().observe(later);
    subscriptions_ += services_.consent.preferences().preferences().observe(later);
    subscriptions_ += store.folders().observe(later);
    subscriptions_ += store.storageError().observe(later);
    subscriptions_ += store.unsaved().observe(later);
    subscriptions_ += store.recoveryNotice().observe(later);
    subscriptions_ += store.libraryOperation().observe(later);
    AppModel& model = services_.model;
    model.observeActivity(subscriptions_, later);
    subscriptions_ += model.writerQuestionID.observe(later);
    subscriptions_ += model.recordingPaused.observe(later);
    subscriptions_ += model.captureHealth.observe(later);
    subscriptions_ += model.audioCheckReceipt.observe(later);
    subscriptions_ += model.recordingRouteWarning.observe(later);
    subscriptions_ += model.rememberRecordingChoice.observe(later);
    subscriptions_ += services_.playback.contextChanges.observe(later);
    subscriptions_ += services_.meetingFiles.indexingAttachmentIDs.observe(later);
    subscriptions_ += services_.recordingSpace.warning().observe(later);
    // Also what Find speakers can analyse.
    subscriptions_ += services_.fileWatch.changes().observe(later);
    if (services_.processingQueue) {
        subscriptions_ += services_.processingQueue->currentID.observe(later);
        subscriptions_ += services_.processingQueue->pendingIDs.observe(later);
    }
    MainWindowState& window = services_.window;
    // The pane getters read these values straight from the window, so their signal goes out at
    // once: a search field or toggle follows without waiting for the event loop. The refresh is
    // still needed, as what the presenter shows can change with them.
    const auto paneState = [this] {
        emit paneStateChanged();
        scheduleRefresh();
    };
    subscriptions_ += window.notesPane.observe(paneState);
    subscriptions_ += window.transcriptQuery.observe(paneState);
    subscriptions_ += window.showRawTranscript.observe(paneState);
    subscriptions_ += window.showTranscript.observe(paneState);
    subscriptions_ += window.showRecordingDetails.observe(paneState);
    subscriptions_ += window.editingEnhanced.observe(paneState);
    subscriptions_ += window.highlightedSegmentID.observe(paneState);
    subscriptions_ += window.speakerFilter.observe(paneState);
    // These two are not among the values the pane getters below return, so a refresh alone is
    // enough.
    subscriptions_ += window.recapCopiedID.observe(later);
    subscriptions_ += window.selectedEvidenceClaimKey.observe(later);
}

void MeetingDetailFacade::scheduleRefresh() {
    // Many changes in one turn of the event loop end in one refresh. If one edit changes meetings,
    // folders and unsaved, this is called three times: the first call queues the refresh, the
    // other two return here.
    if (refreshQueued_) return;
    refreshQueued_ = true;
    // Queued, so the refresh runs after the code that made the changes has returned and sees them
    // together. With this as the context object, Qt drops the call if the facade is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // A direct refresh() may have run since and cleared the flag; then there is nothing
            // left to do. If another change queued a second call after that, the first call
            // refreshes and the second stops here.
            if (!refreshQueued_) return;
            refresh();
        },
        Qt::QueuedConnection);
}

QString MeetingDetailFacade::meetingID() const { return id(meetingID_); }

void MeetingDetailFacade::setMeetingID(const QString& text) {
    // Text that does not parse as an identifier means no meeting. Two such texts in a row count as
    // the same, so the second changes nothing.
    const std::optional<UUID> parsed = uuid(text);
    if (parsed == meetingID_) return;
    meetingID_ = parsed;
    if (live_) live_->setMeetingID(text);
    // Cleared so that refresh() takes the next meeting's notes as first shown. Left in place, the
    // former meeting's notes would be compared with the new one's and the difference treated as an
    // edit.
    shownNotes_.reset();
    // A recap copied for the meeting shown before is not copied for this one.
    services_.window.recapCopiedID.set(std::nullopt);
    // Listeners to this signal still find the former meeting's values; the direct refresh that
    // follows replaces them in the same call, without waiting for the event loop.
    emit meetingIDChanged();
    refresh();
}

void MeetingDetailFacade::refresh() {
    // Cleared first, not last: the steps below may change the window's state, and a change
    // reported during this run must be able to queue another refresh.
    refreshQueued_ = false;
    std::optional<MeetingDetailPresenter::View> next =
        meetingID_ ? presenter_.present(*meetingID_) : std::optional<MeetingDetailPresenter::View>();
    // No recording block shows, so no disk is watched for one.
    if (!next) services_.recordingSpace.watch(std::nullopt);
    if (next && meetingID_) {
        // A view is taken to mean that the store still has the meeting, which is why the pointer
        // is used below without a null test.
        const Meeting* meeting = services_.store.meeting(*meetingID_);
        // The AI notes changed while shown (not when first shown).
        if (shownNotes_ && *shownNotes_ != meeting->enhancedNotes) {
            // The new text is kept before the window hears of it, so a later refresh sees no
            // difference and the window is told once per change.
            shownNotes_ = meeting->enhancedNotes;
            MeetingDetailLayout::notesChanged(services_.window, meeting->enhancedNotes);
            // notesChanged() is given the window to adjust, so the view made before it may be out
            // of date and is made again.
            next = presenter_.present(*meetingID_);
            if (!next) return;
        }
        shownNotes_ = meeting->enhancedNotes;
    }
    // Stored before the signals go out, since a handler may call back into a command that checks
    // view_.
    view_ = std::move(next);
    if (view_) {
        show(*view_);
    } else {
        passages_.assign(nullptr);
        recordings_.assign({});
        materials_.assign({});
        pinned_.assign({});
        // Forgotten along with the emptied model. Kept, it could equal the list of the same
        // meeting when that returns, and show() would skip the assign and leave the passages
        // blank.
        shownPassages_.reset();
    }
    // Comes after the values and models are filled, so views that appear on this signal find the
    // meeting's data in place.
    if (exists_ != view_.has_value()) {
        exists_ = view_.has_value();
        emit existsChanged();
    }
    const Meeting* meeting = meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
    const QString rough = meeting ? text(meeting->roughNotes) : QString();
    const QString enhanced = meeting ? text(meeting->enhancedNotes) : QString();
    // The whole transcript is one long text, so a refresh builds it just while it shows in place
    // of the passages; otherwise full stays none.
    const bool fullShown = meeting && view_ && !view_->transcript.showsPassages;
    std::optional<QString> full;
    if (fullShown) full = text(TranscriptEdits::transcript(services_.store, *meetingID_));
    // Behind the passages a text read before is let go: it is built again when read.
    const bool fullChanged = fullShown ? full != fullTranscript_ : fullTranscript_.has_value();
    // One signal covers the three texts, and they are all stored before it is sent. When the full
    // transcript first shows, none against a text counts as a change; while the texts stay equal
    // nothing is emitted.
    if (rough != roughNotes_ || enhanced != enhancedNotes_ || fullChanged) {
        roughNotes_ = rough;
        enhancedNotes_ = enhanced;
        fullTranscript_ = std::move(full);
        emit textsChanged();
    }
    emit refreshed();
}

namespace {

// Takes `next` into `shown` and tells `changed` when they differ.
template <class Value, class Signal>
void take(Value next, Value& shown, Signal&& changed) {
    // Equal values send nothing, which spares QML from evaluating its bindings again. A differing
    // one is stored before the signal, so a handler that reads the property gets the new value.
    if (next == shown) return;
    shown = std::move(next);
    changed();
}

}  // namespace

// Converts the view group by group and emits for the groups that differ. A value has to be
// complete before take() compares it: one filled in afterwards would differ from the shown one at
// each refresh and signal every time.
void MeetingDetailFacade::show(const MeetingDetailPresenter::View& view) {
    take(statusValue(view.statusBar), status_, [this] { emit statusChanged(); });
    MeetingHeaderValue header = headerValue(view.header);
    header.consent = consentValue(view.consent);
    header.consent.strip = view.consentStrip;
    header.consent.reminder = view.consentReminder;
    header.recorder = recorderValue(view.recorder);
    take(std::move(header), header_, [this] { emit headerChanged(); });
    // The three lists share one signal, so all are replaced before it is sent; a handler then does
    // not mix a new wide row with an old compact one.
    QList<ActionEntry> wide = actionList(view.wide.controls);
    QList<ActionEntry> compact = actionList(view.compact.controls);
    QList<ActionEntry> add = actionList(view.wide.addItems);
    if (wide != wideActions_ || compact != compactActions_ || add != addItems_) {
        wideActions_ = std::move(wide);
        compactActions_ = std::move(compact);
        addItems_ = std::move(add);
        emit actionsChanged();
    }
    take(moreValue(view.more), more_, [this] { emit moreChanged(); });
    DetailLayoutValue layout = layoutValue(view.layout, dates_, services_.model.places.wired());
    layout.costLine = text(view.costLine.text);
    layout.costHelp = text(view.costLine.help);
    take(std::move(layout), layout_, [this] { emit layoutChanged(); });
    take(notesValue(view.notes), notes_, [this] { emit notesChanged(); });
    // A view is expected to carry a passage list, if only an empty one: it is dereferenced here,
    // unlike the language menu, which may be absent.
    TranscriptPaneValue transcript = transcriptValue(view.transcript, *view.passages);
    if (view.languageMenu) {
        // setTranscriptionLanguage() sends a place in this menu back to the menu's choice(), so
        // entries go out in the menu's own order with the dividers kept.
        for (const TranscriptionLanguagePicker::Entry& entry : view.languageMenu->entries) {
            transcript.languages.push_back(LanguageEntry{text(entry.label), entry.divider});
        }
        transcript.languageIndex = static_cast<int>(view.languageMenu->selected);
    }
    take(std::move(transcript), transcript_, [this] { emit transcriptChanged(); });
    // Compares the shared pointers, not the passages, so presenting the same list again costs
    // nothing however long the meeting is. It follows that a changed list has to arrive as a new
    // object; one altered in place would not be shown.
    if (view.passages != shownPassages_) {
        shownPassages_ = view.passages;
        passages_.assign(view.passages);
    }
    recordings_.assign(view.transcript.recordings);
    materials_.assign(view.materials);
    pinned_.assign(view.pinned.chips);
}

QList<ActionEntry> MeetingDetailFacade::reportItems(bool available) const {
    QList<ActionEntry> list;
    // A problem's key is its position in allCases(): 0, 1 and so on. report() takes the number
    // back as an index into the same list, so both rely on one order.
    int index = 0;
    for (PassageProblem problem : PassageProblem::allCases()) {
        ActionEntry entry;
        entry.key = QString::number(index++);
        entry.title = text(problem.title());
        list.push_back(entry);
    }
    // The available flag bears on this entry alone; the problems above stay on offer without it.
    ActionEntry exportClip;
    exportClip.key = text(PassageRow::exportClipKey);
    exportClip.title = text(PassageRow::exportClipTitle);
    exportClip.enabled = available;
    exportClip.separatorBefore = true;
    list.push_back(exportClip);
    return list;
}

// --- The window's pane state -------------------------------------------------------------------

QString MeetingDetailFacade::notesPane() const {
    return services_.window.notesPane.get() == Pane::enhanced ? QStringLiteral("enhanced") : QStringLiteral("draft");
}
void MeetingDetailFacade::setNotesPane(const QString& pane) {
    services_.window.notesPane.set(pane == QStringLiteral("enhanced") ? Pane::enhanced : Pane::draft);
}
QString MeetingDetailFacade::transcriptQuery() const { return text(services_.window.transcriptQuery.get()); }
void MeetingDetailFacade::setTranscriptQuery(const QString& query) {
    services_.window.transcriptQuery.set(query.toStdString());
}
bool MeetingDetailFacade::showRawTranscript() const { return services_.window.showRawTranscript.get(); }
void MeetingDetailFacade::setShowRawTranscript(bool show) { services_.window.showRawTranscript.set(show); }
bool MeetingDetailFacade::showTranscript() const { return services_.window.showTranscript.get(); }
void MeetingDetailFacade::toggleTranscript() {
    services_.window.showTranscript.set(!services_.window.showTranscript.get());
}
bool MeetingDetailFacade::showRecordingDetails() const { return services_.window.showRecordingDetails.get(); }
void MeetingDetailFacade::setShowRecordingDetails(bool show) { services_.window.showRecordingDetails.set(show); }
bool MeetingDetailFacade::editingEnhanced() const { return services_.window.editingEnhanced.get(); }
void MeetingDetailFacade::setEditingEnhanced(bool editing) { services_.window.editingEnhanced.set(editing); }
QString MeetingDetailFacade::speakerFilter() const { return text(services_.window.speakerFilter.get()); }
void MeetingDetailFacade::setSpeakerFilter(const QString& speakerID) {
    // An empty identifier lifts the filter, the same as showAllSpeakers().
    services_.window.speakerFilter.set(speakerID.isEmpty() ? std::nullopt
                                                           : std::optional<std::string>(speakerID.toStdString()));
}
QString MeetingDetailFacade::highlightedPassageID() const { return id(services_.window.highlightedSegmentID.get()); }

// --- Actions -----------------------------------------------------------------------------------

template <class Action>
void MeetingDetailFacade::withMeeting(Action&& action) {
    // Runs the action at once when a meeting is chosen and does nothing otherwise. It tests
    // meetingID_, not view_: the meeting may have no view, so commands that need shown state test
    // view_ or a row themselves.
    if (meetingID_) action(*meetingID_);
}

void MeetingDetailFacade::performPrimary() {
    // The click is checked against the shown view: a primary control that shows progress or is
    // disabled does nothing, and neither does one without a meeting view.
    if (!view_ || view_->statusBar.primary.progress || !view_->statusBar.primary.enabled) return;
    actions_.perform(view_->statusBar.primary.action, view_->meetingID);
}
void MeetingDetailFacade::pauseOrResume() { actions_.pauseOrResume(); }
void MeetingDetailFacade::checkRecording() { actions_.checkRecording(); }

void MeetingDetailFacade::secondary(const QString& key) {
    if (!view_) return;
    const std::string wanted = key.toStdString();
    // Looks the key up among the wide row's controls, then its add menu; a key that is absent or
    // disabled in both is dropped. The compact row is not searched, so an entry there works when
    // its key is in one of these two lists as well.
    const auto enabled = [&](const std::vector<ActionItem>& items) {
        const auto found = std::ranges::find(items, wanted, &ActionItem::id);
        return found != items.end() && found->enabled;
    };
    if (!enabled(view_->wide.controls) && !enabled(view_->wide.addItems)) return;
    actions_.secondary(wanted, view_->meetingID);
}

void MeetingDetailFacade::moreAction(const QString& key) {
    if (!view_) return;
    const std::string wanted = key.toStdString();
    // A menu left open can send an entry that has since gone or been disabled; the current view
    // decides.
    const auto found = std::ranges::find(view_->more.items, wanted, &ActionItem::id);
    if (found == view_->more.items.end() || !found->enabled) return;
    actions_.more(wanted, view_->meetingID);
}

void MeetingDetailFacade::setTitle(const QString& title) {
    withMeeting([&](const UUID& meetingID) {
        MeetingHeaderEdits::setTitle(services_.store, meetingID, title.toStdString(), [](const Meeting& meeting) {
            return RecordingTitlePresentation::displayTitle(meeting);
        });
    });
}
void MeetingDetailFacade::useSuggestion(const QString& suggestion) {
    withMeeting([&](const UUID& meetingID) {
        MeetingHeaderEdits::useSuggestion(services_.store, meetingID, suggestion.toStdString());
    });
}
void MeetingDetailFacade::dismissSuggestion() {
    withMeeting([&](const UUID& meetingID) { MeetingHeaderEdits::dismissSuggestion(services_.store, meetingID); });
}
void MeetingDetailFacade::suggestSubject() {
    if (view_ && view_->header.subjectEnabled) actions_.suggestSubject(view_->meetingID);
}

void MeetingDetailFacade::chooseFolder(const QString& key) {
    if (!view_) return;
    // Keys are made again with folderKey() and compared, so a key the current view no longer
    // offers finds nothing and has no effect.
    const auto found = std::ranges::find_if(view_->header.folderItems,
                                            [&](const FolderMenuItem& item) { return folderKey(item) == key; });
    if (found == view_->header.folderItems.end()) return;
    // When fileAs() returns false, the choice is passed on as a request for a new folder.
    if (!MeetingHeaderEdits::fileAs(services_.store, view_->meetingID, *found)) actions_.newFolder(view_->meetingID);
}
void MeetingDetailFacade::commitTags(const QString& draft) {
    withMeeting([&](const UUID& meetingID) {
        MeetingHeaderEdits::commitTags(services_.store, meetingID, draft.toStdString());
    });
}
void MeetingDetailFacade::removeTag(const QString& tag) {
    withMeeting(
        [&](const UUID& meetingID) { MeetingHeaderEdits::removeTag(services_.store, meetingID, tag.toStdString()); });
}

void MeetingDetailFacade::consentAction(const QString& key) {
    withMeeting([&](const UUID& meetingID) { actions_.consent(key.toStdString(), meetingID); });
}

void MeetingDetailFacade::setConsentNote(const QString& note) {
    withMeeting([&](const UUID& meetingID) { actions_.setConsentNote(note.toStdString(), meetingID); });
}

void MeetingDetailFacade::linkCalendarEvent(const QString& key) {
    withMeeting([&](const UUID& meetingID) { actions_.linkCalendarEvent(key.toStdString(), meetingID); });
}

void MeetingDetailFacade::setTranscriptionLanguage(int index) {
    // A negative index is refused before the cast below, which would turn -1 into the largest
    // std::size_t.
    if (!view_ || !view_->languageMenu || index < 0) return;
    // Two levels of optional: the outer one is none when the index offers no choice, the inner one
    // when the entry chosen names no particular language. Just the first case stops here; the
    // second is passed on as a choice.
    const std::optional<std::optional<TranscriptionLanguage>> chosen =
        view_->languageMenu->choice(static_cast<std::size_t>(index));
    if (!chosen) return;
    withMeeting([&](const UUID& meetingID) { actions_.setTranscriptionLanguage(*chosen, meetingID); });
}

void MeetingDetailFacade::selectTemplate(const QString& key) {
    withMeeting([&](const UUID& meetingID) {
        const std::string wanted = key.toStdString();
        // Presets are tried first, and the return ends the search, so the person's templates are
        // looked through when no preset matches. A key found in neither changes nothing.
        for (MeetingTemplate preset : MeetingTemplate::all()) {
            if (preset.rawValue() == wanted) {
                MeetingHeaderEdits::selectTemplate(services_.store, meetingID, preset);
                return;
            }
        }
        const std::vector<NoteTemplate>& templates = services_.store.settings().get().synced.noteTemplates;
        const auto found =
            std::ranges::find_if(templates, [&](const NoteTemplate& t) { return t.id.text() == wanted; });
        if (found != templates.end()) MeetingHeaderEdits::selectTemplate(services_.store, meetingID, *found);
    });
}

void MeetingDetailFacade::retrySave() { services_.store.retrySaving(); }
void MeetingDetailFacade::openRecordingSpacePlace() {
    // Reads the warning as it stands now, not as last shown, so a warning that has cleared
    // meanwhile opens nothing. layoutValue() gives the button a title just when places is wired;
    // call this from that button.
    const std::optional<RecordingSpace::Warning>& warning = services_.recordingSpace.warning().get();
    if (warning && warning->place) services_.model.places->open(*warning->place);
}
void MeetingDetailFacade::dismissRecoveryNotice() { services_.store.clearRecoveryNotice(); }

void MeetingDetailFacade::setNotesText(const QString& value) {
    withMeeting([&](const UUID& meetingID) {
        // The text goes to the pane that is open at this moment, so a pending edit has to arrive
        // before the pane is switched; afterwards it would be written to the other note.
        const auto note = services_.window.notesPane.get() == Pane::enhanced ? NotesWorkspaceEdits::Note::enhanced
                                                                             : NotesWorkspaceEdits::Note::rough;
        NotesWorkspaceEdits::setText(services_.store, meetingID, note, value.toStdString());
    });
}
void MeetingDetailFacade::insertOutline() {
    withMeeting([&](const UUID& meetingID) { actions_.insertOutline(meetingID); });
}
void MeetingDetailFacade::addTermNote() { services_.window.showTermNote.set(true); }
void MeetingDetailFacade::removeTermNote(const QString& termNoteID) {
    // Identifiers arrive from QML as text. One that does not parse is dropped here, and in the
    // commands like this one, before the store is touched.
    const std::optional<UUID> term = uuid(termNoteID);
    if (!term) return;
    withMeeting([&](const UUID& meetingID) { NotesWorkspaceEdits::removeTermNote(services_.store, meetingID, *term); });
}
void MeetingDetailFacade::rewrite() {
    if (view_ && view_->notes.rewriteEnabled) services_.window.rewriteMeetingID.set(view_->meetingID);
}
void MeetingDetailFacade::toggleEditing() {
    services_.window.editingEnhanced.set(!services_.window.editingEnhanced.get());
}

void MeetingDetailFacade::playPinned(const QString& passageID) { play(passageID); }
void MeetingDetailFacade::unpin(const QString& passageID) {
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) { NotesWorkspaceEdits::unpin(services_.store, meetingID, *passage); });
}
void MeetingDetailFacade::removeMarker(const QString& markerID) {
    const std::optional<UUID> marker = uuid(markerID);
    if (!marker) return;
    withMeeting(
        [&](const UUID& meetingID) { NotesWorkspaceEdits::removeMomentMarker(services_.store, meetingID, *marker); });
}

namespace {

// The material row of `materialID` in `view`, or null.
const MaterialRow* materialRow(const std::optional<MeetingDetailPresenter::View>& view, const QString& materialID) {
    // The pointer leads into the given view's materials and is good until refresh() replaces
    // view_; use it at once and do not keep it.
    if (!view) return nullptr;
    const std::optional<UUID> parsed = uuid(materialID);
    if (!parsed) return nullptr;
    const auto found = std::ranges::find(view->materials, *parsed, &MaterialRow::id);
    return found == view->materials.end() ? nullptr : &*found;
}

}  // namespace

void MeetingDetailFacade::openMaterial(const QString& materialID) {
    // A found row implies that view_ is set, so its meeting can be read without another test. The
    // four commands below follow the same pattern, each with the flag of its own button.
    if (const MaterialRow* row = materialRow(view_, materialID); row && row->fileExists) {
        actions_.openMaterial(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::editMaterial(const QString& materialID) {
    if (const MaterialRow* row = materialRow(view_, materialID); row && row->detailsEnabled) {
        actions_.editMaterial(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::indexMaterial(const QString& materialID) {
    if (const MaterialRow* row = materialRow(view_, materialID); row && row->indexEnabled) {
        actions_.indexMaterial(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::removeMaterial(const QString& materialID) {
    if (const MaterialRow* row = materialRow(view_, materialID); row && row->removeEnabled) {
        actions_.removeMaterial(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::listen(const QString& materialID) {
    if (const MaterialRow* row = materialRow(view_, materialID); row && row->listenEnabled) {
        actions_.listen(row->id, view_->meetingID);
    }
}

void MeetingDetailFacade::chooseAnother(const QString& claimKey) {
    withMeeting([&](const UUID& meetingID) { actions_.chooseAnother(claimKey.toStdString(), meetingID); });
}
void MeetingDetailFacade::showSource(const QString& passageID) {
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) { actions_.showSource(*passage, meetingID); });
}
void MeetingDetailFacade::removeConfirmation(const QString& claimKey) {
    withMeeting([&](const UUID& meetingID) { actions_.removeConfirmation(claimKey.toStdString(), meetingID); });
}
void MeetingDetailFacade::exportClip(const QString& passageID) {
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) { actions_.exportClip(*passage, meetingID); });
}

void MeetingDetailFacade::toggleRawTranscript() {
    services_.window.showRawTranscript.set(!services_.window.showRawTranscript.get());
}
QString MeetingDetailFacade::fullTranscript() const {
    // Built on first read and kept, even from this const method. refresh() renews it while the
    // full text is on screen and drops it otherwise, so it does not outlive a change of meeting:
    // setMeetingID() refreshes.
    if (!fullTranscript_) {
        fullTranscript_ = meetingID_ ? text(TranscriptEdits::transcript(services_.store, *meetingID_)) : QString();
    }
    return *fullTranscript_;
}
void MeetingDetailFacade::setTranscriptText(const QString& value) {
    // Writes to the store alone. fullTranscript_ keeps the old text until the store's change
    // brings a refresh.
    withMeeting([&](const UUID& meetingID) {
        TranscriptEdits::setTranscript(services_.store, meetingID, value.toStdString());
    });
}
void MeetingDetailFacade::setOtherDevice(bool otherDevice) {
    withMeeting([&](const UUID& meetingID) {
        actions_.chooseCaptureMode(otherDevice ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::thisComputer,
                                   meetingID);
    });
}
void MeetingDetailFacade::setRememberChoice(bool remember) {
    withMeeting([&](const UUID& meetingID) { services_.model.changeRememberRecordingChoice(remember, meetingID); });
}
void MeetingDetailFacade::showAllSpeakers() { services_.window.speakerFilter.set(std::nullopt); }
// Clears the claim waiting for a passage; confirm() then has no key and does nothing.
void MeetingDetailFacade::cancelLinking() { services_.window.selectedEvidenceClaimKey.set(std::nullopt); }

void MeetingDetailFacade::playRecording(const QString& artifactID) {
    const std::optional<UUID> artifact = uuid(artifactID);
    if (!artifact) return;
    withMeeting([&](const UUID& meetingID) { actions_.playRecording(*artifact, meetingID); });
}
void MeetingDetailFacade::retryPart(const QString& artifactID) {
    const std::optional<UUID> artifact = uuid(artifactID);
    if (!view_ || !artifact) return;
    // A part is retried when the shown view has a warning for it that allows a retry. The return
    // after the first match keeps one press from starting two retries should two warnings name the
    // same part.
    for (const TranscriptPane::Recording& recording : view_->transcript.recordings) {
        for (const TranscriptPane::PartWarning& warning : recording.warnings) {
            if (warning.artifactID == *artifact && warning.retryEnabled) {
                actions_.retryTranscription(*artifact, view_->meetingID);
                return;
            }
        }
    }
}

void MeetingDetailFacade::play(const QString& passageID) {
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) { actions_.play(*passage, meetingID); });
}
void MeetingDetailFacade::useSpelling(const QString& passageID) {
    // The row comes from the passage model, which refresh() empties when there is no view; a found
    // row therefore means that view_ can be read. The row is a copy and holds while the action
    // runs, even if the list is replaced.
    if (const std::optional<PassageRow> row = passages_.passage(passageID); row && row->useSpellingEnabled) {
        actions_.useSpelling(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::repair(const QString& passageID) {
    if (const std::optional<PassageRow> row = passages_.passage(passageID); row && row->repairEnabled)
        actions_.repair(row->id);
}
void MeetingDetailFacade::report(int problem, const QString& passageID) {
    const std::span<const PassageProblem> all = PassageProblem::allCases();
    // Checked on both sides before the index is used: with five problems, 0 to 4 would pass, while
    // -1 and 5 would be dropped. The cast comes after the sign test.
    if (problem < 0 || static_cast<std::size_t>(problem) >= all.size()) return;
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting(
        [&](const UUID& meetingID) { actions_.report(all[static_cast<std::size_t>(problem)], *passage, meetingID); });
}
void MeetingDetailFacade::pin(const QString& passageID) {
    // A passage already pinned is left alone; taking a pin away is unpin()'s work.
    if (const std::optional<PassageRow> row = passages_.passage(passageID); row && !row->pinned) {
        actions_.pin(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::confirm(const QString& passageID) {
    // A confirmation joins two choices: the claim being linked, named by the window's key, and the
    // passage pressed. Without the key, as after cancelLinking(), nothing is recorded.
    const std::optional<std::string>& key = services_.window.selectedEvidenceClaimKey.get();
    if (const std::optional<PassageRow> row = passages_.passage(passageID); row && row->confirmEnabled && key) {
        actions_.confirm(*key, row->id, view_->meetingID);
    }
}

}  // namespace nolt
