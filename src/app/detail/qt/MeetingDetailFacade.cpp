#include "MeetingDetailFacade.h"

#include <QMetaObject>

#include <algorithm>

#include "DetailValues.h"
#include "app/capture/CaptureReceiptCard.h"
#include "app/detail/MeetingHeaderEdits.h"
#include "app/detail/NotesWorkspace.h"
#include "app/detail/NotesWorkspaceEdits.h"
#include "app/detail/TranscriptEdits.h"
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

QVariantList actionList(const std::vector<ActionItem>& items) {
    QVariantList list;
    for (const ActionItem& item : items) list.push_back(action(item));
    return list;
}

QVariantMap statusMap(const StatusBar& bar) {
    QVariantList tracks;
    for (const StatusBar::Track& track : bar.tracks) {
        tracks.push_back(QVariantMap{{"name", text(track.name)},
                                     {"state", text(track.state)},
                                     {"tint", tintText(track.tint)},
                                     {"help", text(track.help)}});
    }
    const PrimaryControl& primary = bar.primary;
    return {
        {"title", text(bar.status.title)},
        {"detail", text(bar.status.detail)},
        {"symbol", symbol(bar.status.systemImage)},
        {"symbolTint", tintText(bar.symbolTint)},
        {"hasLiveLine", bar.liveTime.has_value()},
        {"liveTime", text(bar.liveTime)},
        {"tracks", tracks},
        {"systemNote", text(bar.systemNote)},
        {"showsCheck", bar.checkRecordingHelp.has_value()},
        {"checkHelp", text(bar.checkRecordingHelp)},
        {"showsPause", bar.pause.has_value()},
        {"pauseResumes", bar.pause && bar.pause->resumes},
        {"pauseTitle", bar.pause ? text(bar.pause->title) : QString()},
        {"pauseSymbol", bar.pause ? symbol(bar.pause->systemImage) : QString()},
        {"pauseHelp", bar.pause ? text(bar.pause->help) : QString()},
        {"showsProgress", primary.progress.has_value()},
        {"progress", text(primary.progress)},
        {"primaryTitle", text(primary.title)},
        {"primarySymbol", symbol(primary.systemImage)},
        {"primaryHelp", text(primary.help)},
        {"primaryTint", primary.tint == PrimaryControl::Tint::red ? QStringLiteral("red") : QStringLiteral("plum")},
        {"primaryEnabled", primary.enabled},
    };
}

QVariantList templateList(const std::vector<MeetingHeader::TemplateRow>& rows) {
    QVariantList list;
    for (const MeetingHeader::TemplateRow& row : rows) {
        list.push_back(QVariantMap{{"key", text(row.id)}, {"title", text(row.title)}, {"checked", row.checked}});
    }
    return list;
}

// A folder menu item's key: "unfiled", "newFolder" or the folder's identifier.
QString folderKey(const FolderMenuItem& item) {
    switch (item.kind) {
        case FolderMenuItem::Kind::unfiled: return QStringLiteral("unfiled");
        case FolderMenuItem::Kind::newFolder: return QStringLiteral("newFolder");
        case FolderMenuItem::Kind::folder: break;
    }
    return id(item.folderID);
}

QVariantMap folderMap(const MeetingHeader& header) {
    QVariantList items;
    for (const FolderMenuItem& item : header.folderItems) {
        items.push_back(QVariantMap{{"key", folderKey(item)},
                                    {"title", text(item.title)},
                                    {"checked", item.checked},
                                    // "New folder…" is a command, not a place to check.
                                    {"checkable", item.kind != FolderMenuItem::Kind::newFolder},
                                    {"enabled", item.enabled},
                                    {"separatorBefore", item.dividerBefore}});
    }
    return {{"label", text(header.folderLabel)},
            {"symbol", symbol(header.folderSymbol)},
            {"accessibleName", text(header.folderAccessibleName)},
            {"help", text(FolderMenus::headerHelp)},
            {"items", items}};
}

QVariantMap tagsMap(const MeetingHeader& header) {
    QVariantList tags;
    for (const MeetingHeader::Tag& tag : header.tags) {
        tags.push_back(QVariantMap{{"text", text(tag.text)},
                                   {"removeHelp", text(tag.removeHelp)},
                                   {"removeAccessibleName", text(tag.removeAccessibleName)}});
    }
    return {{"tags", tags},
            {"symbol", symbol("tag")},
            {"removeSymbol", symbol("xmark")},
            {"placeholder", text(header.tagPlaceholder)},
            {"fieldWidth", header.tagFieldWidth},
            {"fieldAccessibleName", text(MeetingHeader::tagFieldAccessibleName)},
            {"help", text(MeetingTagsEditor::help)}};
}

QVariantMap headerMap(const MeetingHeader& header) {
    return {
        {"title", text(header.title)},
        {"placeholder", text(MeetingHeader::titlePlaceholder)},
        {"hasSuggestion", header.suggestion.has_value()},
        {"suggestion", text(header.suggestion)},
        {"suggestionText", header.suggestion ? text("Suggested: " + *header.suggestion) : QString()},
        {"useTitle", text(MeetingHeader::useTitle)},
        {"dismissTitle", text(MeetingHeader::dismissTitle)},
        {"dismissHelp", text(MeetingHeader::dismissHelp)},
        {"subjectTitle", text(MeetingHeader::suggestTitle)},
        {"offersSubject", header.offersSubject},
        {"subjectEnabled", header.subjectEnabled},
        {"subjectHelp", text(MeetingHeader::suggestHelp)},
        {"dateText", text(header.dateText)},
        {"otherDevice", header.otherDevice},
        {"otherDeviceLabel", text(MeetingHeader::otherDeviceLabel)},
        {"otherDeviceHelp", text(MeetingHeader::otherDeviceHelp)},
        {"hasInvitees", header.invitees.has_value()},
        {"invitees", text(header.invitees)},
        {"inviteesHelp", text(header.inviteesHelp)},
        {"templateLabel", text(header.templateLabel)},
        {"templateAccessibleName", text(header.templateAccessibleName)},
        {"templateHelp", text(MeetingHeader::templateHelp)},
        {"builtIn", templateList(header.builtIn)},
        {"showsYours", header.showsYours},
        {"activeUnlisted", text(header.activeUnlisted)},
        {"yours", templateList(header.yours)},
        {"transcriptToggle", text(header.transcriptToggle)},
        {"transcriptSymbol", symbol(MeetingHeader::transcriptSymbol)},
        {"folder", folderMap(header)},
        {"tags", tagsMap(header)},
    };
}

QVariantMap consentMap(const ConsentHeaderControl& control) {
    return {{"title", text(control.title)},
            {"symbol", symbol(control.systemImage)},
            {"objected", control.objected},
            {"help", text(control.help)},
            {"items", actionList(control.items)},
            {"noteDraft", text(control.noteDraft)},
            {"copiedTitle", text(ConsentHeaderControl::copiedTitle)},
            {"noteTitle", text(ConsentHeaderControl::noteTitle)},
            {"notePlaceholder", text(ConsentHeaderControl::notePlaceholder)},
            {"noteMessage", text(ConsentHeaderControl::noteMessage)},
            {"removalTitle", text(ConsentHeaderControl::removalTitle)},
            {"removalConfirm", text(ConsentHeaderControl::removalConfirm)},
            {"removalMessage", text(ConsentHeaderControl::removalMessage)}};
}

QVariantMap recorderMap(const std::optional<RecorderImportedHeader>& recorder) {
    if (!recorder) return {{"shows", false}};
    QVariantList events;
    for (const RecorderImportedHeader::EventRow& row : recorder->events) {
        events.push_back(QVariantMap{{"key", text(row.key)}, {"title", text(row.title)}});
    }
    if (events.isEmpty()) {
        events.push_back(QVariantMap{{"key", QString()}, {"title", text(RecorderImportedHeader::noEvents)}, {"enabled", false}});
    }
    return {{"shows", true},
            {"deviceLabel", text(recorder->deviceLabel)},
            {"symbol", symbol(recorder->systemImage)},
            {"deviceHelp", text(RecorderImportedHeader::deviceHelp)},
            {"timingEstimated", recorder->timingEstimated},
            {"timingLabel", text(RecorderImportedHeader::timingLabel)},
            {"timingHelp", text(RecorderImportedHeader::timingHelp)},
            {"calendarLabel", text(recorder->calendarLabel)},
            {"events", events}};
}

QVariantMap moreMap(const MoreMenu& menu) {
    return {{"title", text(MoreMenu::title)},
            {"symbol", symbol(MoreMenu::systemImage)},
            {"help", text(MoreMenu::help)},
            {"items", actionList(menu.items)}};
}

QVariantMap receiptMap(const CaptureReceipt& receipt, const std::optional<Timestamp>& endedAt,
                       const DateFormatter& dates) {
    const CaptureReceiptCard card(receipt, std::nullopt);
    QVariantList details;
    for (const CaptureReceiptCard::Detail& detail : CaptureReceiptCard(receipt, true).details()) {
        details.push_back(QVariantMap{{"symbol", detail.symbol ? symbol(*detail.symbol) : QString()},
                                      {"text", text(detail.text)},
                                      {"emphasised", detail.style == CaptureReceiptCard::Style::emphasised}});
    }
    std::string headline = card.headline();
    if (endedAt) headline += " " + std::string(CaptureReceiptCard::endedPrefix) + dates.format(*endedAt);
    return {{"headline", text(headline)},
            {"trackSummary", text(card.trackSummary())},
            {"symbol", symbol(card.symbol())},
            {"tone", toneText(card.tone())},
            {"hasDetails", card.hasDetails()},
            {"openByDefault", card.expanded()},
            {"details", details}};
}

QVariantMap layoutMap(const MeetingDetailLayout& layout, const DateFormatter& dates) {
    QVariantList notices;
    for (const MeetingDetailLayout::Notice& notice : layout.recordingNotices) {
        notices.push_back(QVariantMap{{"text", text(notice.text)}, {"symbol", symbol(notice.systemImage)}});
    }
    QStringList footer;
    for (const std::string& part : layout.footer) footer.push_back(text(part));
    return {
        {"statusBarOnTop", layout.statusBarOnTop},
        {"bandCap", layout.bandCap},
        {"workingMinimumHeight", layout.workingMinimumHeight},
        {"storageError", text(layout.storageError)},
        {"recoveryNotice", text(layout.recoveryNotice)},
        {"showsRecordingBlock", layout.showsRecordingBlock},
        {"recordingNotices", notices},
        {"hasRecordingDetails", layout.recordingDetails.has_value()},
        {"recordingDetails", text(layout.recordingDetails)},
        {"fallbackDetail", text(layout.fallbackDetail)},
        {"recordingSpace", text(layout.recordingSpace)},
        {"hasReceipt", layout.receipt.has_value()},
        {"receiptKey", text(layout.receiptKey)},
        {"receipt", layout.receipt ? receiptMap(*layout.receipt, layout.receiptEndedAt, dates) : QVariantMap()},
        {"footer", footer},
    };
}

QVariantMap notesMap(const NotesWorkspace& notes) {
    QVariantList terms;
    for (const NotesWorkspace::TermRow& row : notes.termRows) {
        terms.push_back(QVariantMap{{"termID", id(row.id)}, {"text", text(row.text)}});
    }
    return {
        {"pane", notes.pane == Pane::enhanced ? QStringLiteral("enhanced") : QStringLiteral("draft")},
        {"showsEnhancedToolbar", notes.showsEnhancedToolbar},
        {"rewriteEnabled", notes.rewriteEnabled},
        {"rewriteHelp", text(NotesWorkspace::rewriteHelp)},
        {"summary", text(notes.summary.text)},
        {"summaryComplete", notes.summary.complete},
        {"summaryHelp", text(NotesWorkspace::summaryHelp)},
        {"editTitle", text(notes.editTitle)},
        {"editHelp", text(notes.editHelp)},
        {"showsDraftToolbar", notes.showsDraftToolbar},
        {"insertOutlineEnabled", notes.insertOutlineEnabled},
        {"draftHint", text(NotesWorkspace::draftHint)},
        {"termRows", terms},
        {"removeTermHelp", text(NotesWorkspace::removeTermHelp)},
        {"showsFormattedNotes", notes.showsFormattedNotes},
        {"placeholder", text(notes.placeholder)},
        {"showsMaterials", notes.materialsCount.has_value()},
        {"materialsCount", text(notes.materialsCount)},
        {"detailsHelp", text(MaterialRow::detailsHelp)},
        {"pinnedTitle", text(PinnedMoments::title)},
    };
}

QVariantMap transcriptMap(const TranscriptPane& pane, const PassageList& passages) {
    return {
        {"title", text(TranscriptPane::title)},
        {"captureModeTitle", text(TranscriptPane::captureModeTitle)},
        {"captureModes", QStringList{text(TranscriptPane::thisComputer), text(TranscriptPane::anotherDevice)}},
        {"rememberChoiceTitle", text(TranscriptPane::rememberChoiceTitle)},
        {"recordingsTitle", text(pane.recordingsTitle)},
        {"partUnavailable", text(TranscriptPane::partUnavailable)},
        {"quietExpectedText", text(TranscriptPane::quietExpectedText)},
        {"noSpeechFound", text(TranscriptPane::noSpeechFound)},
        {"retryTitle", text(TranscriptPane::retryTitle)},
        {"hasToggle", pane.toggleTitle.has_value()},
        {"toggleTitle", text(pane.toggleTitle)},
        {"toggleHelp", text(pane.toggleHelp)},
        {"otherDevice", pane.captureMode == MeetingCaptureMode::otherDevice},
        {"showsRememberChoice", pane.showsRememberChoice},
        {"rememberChoice", pane.rememberChoice},
        {"otherDeviceNote", text(pane.otherDeviceNote)},
        {"showsLanguage", pane.showsLanguage},
        {"lastTranscribed", text(pane.lastTranscribed)},
        {"languageHelp", text(TranscriptPane::languageHelp)},
        {"importNote", text(pane.importNote)},
        {"hasClaimBanner", pane.claimBanner.has_value()},
        {"claimTitle", pane.claimBanner ? text(pane.claimBanner->title) : QString()},
        {"claimText", pane.claimBanner ? text(pane.claimBanner->text) : QString()},
        {"silenceGuidance", text(pane.silenceGuidance)},
        {"silenceExpected", pane.silenceExpected},
        {"showsSpeakers", pane.showsSpeakers},
        {"showsPassages", pane.showsPassages},
        {"placeholder", text(TranscriptPane::placeholder)},
        {"retryHelp", text(TranscriptPane::retryHelp)},
        {"playHelp", text(TranscriptPane::playHelp)},
        {"hasFilter", passages.filter.has_value()},
        {"filter", text(passages.filter)},
        {"findPlaceholder", text(PassageList::findPlaceholder)},
        {"pinHelp", text(PassageRow::pinHelp)},
        {"passageCount", static_cast<int>(passages.rows.size())},
    };
}

}  // namespace

MeetingDetailFacade::MeetingDetailFacade(MeetingDetailServices services, std::string locale, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      dates_(locale, DateFormatter::DateStyle::abbreviated, DateFormatter::TimeStyle::shortened, TimeZone::current()),
      times_(locale, DateFormatter::DateStyle::omitted, DateFormatter::TimeStyle::shortened, TimeZone::current()),
      actions_(services_),
      presenter_(services_, dates_, times_, locale),
      passages_(this),
      recordings_(this),
      materials_(this),
      pinned_(this) {
    subscribe();
}

MeetingDetailFacade::~MeetingDetailFacade() = default;

void MeetingDetailFacade::subscribe() {
    const auto later = [this] { scheduleRefresh(); };
    MeetingStore& store = services_.store;
    subscriptions_ += store.meetings().observe(later);
    subscriptions_ += store.settings().observe(later);
    subscriptions_ += store.folders().observe(later);
    subscriptions_ += store.storageError().observe(later);
    subscriptions_ += store.recoveryNotice().observe(later);
    subscriptions_ += store.libraryOperation().observe(later);
    AppModel& model = services_.model;
    subscriptions_ += model.activeID.observe(later);
    subscriptions_ += model.startingID.observe(later);
    subscriptions_ += model.stoppingID.observe(later);
    subscriptions_ += model.busyID.observe(later);
    subscriptions_ += model.askingID.observe(later);
    subscriptions_ += model.speakerAnalysisID.observe(later);
    subscriptions_ += model.diagnosticRunning.observe(later);
    subscriptions_ += model.recordingPaused.observe(later);
    subscriptions_ += model.captureHealth.observe(later);
    subscriptions_ += model.audioCheckReceipt.observe(later);
    subscriptions_ += model.recordingRouteWarning.observe(later);
    subscriptions_ += model.rememberRecordingChoice.observe(later);
    subscriptions_ += services_.playback.source.observe(later);
    subscriptions_ += services_.playback.isPlaying.observe(later);
    subscriptions_ += services_.meetingFiles.indexingAttachmentIDs.observe(later);
    MainWindowState& window = services_.window;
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
    subscriptions_ += window.recapCopiedID.observe(later);
    subscriptions_ += window.selectedEvidenceClaimKey.observe(later);
}

void MeetingDetailFacade::scheduleRefresh() {
    if (refreshQueued_) return;
    refreshQueued_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!refreshQueued_) return;
            refresh();
        },
        Qt::QueuedConnection);
}

QString MeetingDetailFacade::meetingID() const { return id(meetingID_); }

void MeetingDetailFacade::setMeetingID(const QString& text) {
    const std::optional<UUID> parsed = uuid(text);
    if (parsed == meetingID_) return;
    meetingID_ = parsed;
    shownNotes_.reset();
    // A recap copied for the meeting shown before is not copied for this one.
    services_.window.recapCopiedID.set(std::nullopt);
    emit meetingIDChanged();
    refresh();
}

void MeetingDetailFacade::refresh() {
    refreshQueued_ = false;
    std::optional<MeetingDetailPresenter::View> next =
        meetingID_ ? presenter_.present(*meetingID_) : std::optional<MeetingDetailPresenter::View>();
    if (next && meetingID_) {
        const Meeting* meeting = services_.store.meeting(*meetingID_);
        // The AI notes changed while shown (not when first shown).
        if (shownNotes_ && *shownNotes_ != meeting->enhancedNotes) {
            shownNotes_ = meeting->enhancedNotes;
            MeetingDetailLayout::notesChanged(services_.window, meeting->enhancedNotes);
            next = presenter_.present(*meetingID_);
            if (!next) return;
        }
        shownNotes_ = meeting->enhancedNotes;
    }
    view_ = std::move(next);
    if (view_) {
        show(*view_);
    } else {
        passages_.assign({});
        recordings_.assign({});
        materials_.assign({});
        pinned_.assign({});
        shownPassages_.reset();
    }
    if (exists_ != view_.has_value()) {
        exists_ = view_.has_value();
        emit existsChanged();
    }
    const Meeting* meeting = meetingID_ ? services_.store.meeting(*meetingID_) : nullptr;
    const QString rough = meeting ? text(meeting->roughNotes) : QString();
    const QString enhanced = meeting ? text(meeting->enhancedNotes) : QString();
    const QString full = meeting ? text(meeting->transcript()) : QString();
    if (rough != roughNotes_ || enhanced != enhancedNotes_ || full != fullTranscript_) {
        roughNotes_ = rough;
        enhancedNotes_ = enhanced;
        fullTranscript_ = full;
        emit textsChanged();
    }
    emit refreshed();
}

namespace {

// Takes `next` into `shown` and tells `changed` when they differ.
template <class Value, class Signal>
void take(Value next, Value& shown, Signal&& changed) {
    if (next == shown) return;
    shown = std::move(next);
    changed();
}

}  // namespace

void MeetingDetailFacade::show(const MeetingDetailPresenter::View& view) {
    take(statusMap(view.statusBar), status_, [this] { emit statusChanged(); });
    QVariantMap header = headerMap(view.header);
    header.insert("consent", consentMap(view.consent));
    header.insert("recorder", recorderMap(view.recorder));
    take(std::move(header), header_, [this] { emit headerChanged(); });
    QVariantList wide = actionList(view.wide.controls);
    QVariantList compact = actionList(view.compact.controls);
    QVariantList add = actionList(view.wide.addItems);
    if (wide != wideActions_ || compact != compactActions_ || add != addItems_) {
        wideActions_ = std::move(wide);
        compactActions_ = std::move(compact);
        addItems_ = std::move(add);
        emit actionsChanged();
    }
    take(moreMap(view.more), more_, [this] { emit moreChanged(); });
    QVariantMap layout = layoutMap(view.layout, dates_);
    layout.insert("costLine", text(view.costLine.text));
    layout.insert("costHelp", text(view.costLine.help));
    take(std::move(layout), layout_, [this] { emit layoutChanged(); });
    take(notesMap(view.notes), notes_, [this] { emit notesChanged(); });
    QVariantMap transcript = transcriptMap(view.transcript, *view.passages);
    QVariantList languages;
    if (view.languageMenu) {
        for (const TranscriptionLanguagePicker::Entry& entry : view.languageMenu->entries) {
            languages.push_back(QVariantMap{{"label", text(entry.label)}, {"divider", entry.divider}});
        }
        transcript.insert("languageIndex", static_cast<int>(view.languageMenu->selected));
    }
    transcript.insert("languages", languages);
    take(std::move(transcript), transcript_, [this] { emit transcriptChanged(); });
    if (view.passages != shownPassages_) {
        shownPassages_ = view.passages;
        passages_.assign(view.passages->rows);
    }
    recordings_.assign(view.transcript.recordings);
    materials_.assign(view.materials);
    pinned_.assign(view.pinned.chips);

    QVariantList speakers;
    if (const Meeting* meeting = services_.store.meeting(view.meetingID); meeting && view.transcript.showsSpeakers) {
        const SpeakerRoster& roster =
            services_.window.renderCache.roster(*meeting, services_.store.settings().get().synced.yourName);
        for (const SpeakerRoster::Speaker& speaker : roster.speakers()) {
            speakers.push_back(QVariantMap{{"speakerID", text(speaker.id)},
                                           {"name", text(speaker.name)},
                                           {"count", static_cast<int>(speaker.passageCount + speaker.uncertainCount)}});
        }
    }
    take(std::move(speakers), speakers_, [this] { emit speakersChanged(); });
}

QVariantList MeetingDetailFacade::problems() const {
    QVariantList list;
    int index = 0;
    for (PassageProblem problem : PassageProblem::allCases()) {
        list.push_back(QVariantMap{{"index", index++}, {"title", text(problem.title())}});
    }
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
void MeetingDetailFacade::toggleTranscript() { services_.window.showTranscript.set(!services_.window.showTranscript.get()); }
bool MeetingDetailFacade::showRecordingDetails() const { return services_.window.showRecordingDetails.get(); }
void MeetingDetailFacade::setShowRecordingDetails(bool show) { services_.window.showRecordingDetails.set(show); }
bool MeetingDetailFacade::editingEnhanced() const { return services_.window.editingEnhanced.get(); }
void MeetingDetailFacade::setEditingEnhanced(bool editing) { services_.window.editingEnhanced.set(editing); }
QString MeetingDetailFacade::speakerFilter() const { return text(services_.window.speakerFilter.get()); }
void MeetingDetailFacade::setSpeakerFilter(const QString& speakerID) {
    services_.window.speakerFilter.set(speakerID.isEmpty() ? std::nullopt
                                                           : std::optional<std::string>(speakerID.toStdString()));
}
QString MeetingDetailFacade::highlightedPassageID() const { return id(services_.window.highlightedSegmentID.get()); }

// --- Actions -----------------------------------------------------------------------------------

template <class Action>
void MeetingDetailFacade::withMeeting(Action&& action) {
    if (meetingID_) action(*meetingID_);
}

void MeetingDetailFacade::performPrimary() {
    if (!view_ || view_->statusBar.primary.progress || !view_->statusBar.primary.enabled) return;
    actions_.perform(view_->statusBar.primary.action, view_->meetingID);
}
void MeetingDetailFacade::pauseOrResume() { actions_.pauseOrResume(); }
void MeetingDetailFacade::checkRecording() { actions_.checkRecording(); }

void MeetingDetailFacade::secondary(const QString& key) {
    if (!view_) return;
    const std::string wanted = key.toStdString();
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
    const auto found = std::ranges::find(view_->more.items, wanted, &ActionItem::id);
    if (found == view_->more.items.end() || !found->enabled) return;
    actions_.more(wanted, view_->meetingID);
}

void MeetingDetailFacade::setTitle(const QString& title) {
    withMeeting([&](const UUID& meetingID) {
        const auto shown = services_.displayTitle ? services_.displayTitle
                                                  : MeetingHeaderEdits::DisplayTitle([](const Meeting& meeting) {
                                                        return meeting.title;
                                                    });
        MeetingHeaderEdits::setTitle(services_.store, meetingID, title.toStdString(), shown);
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
    const auto found = std::ranges::find_if(view_->header.folderItems,
                                            [&](const FolderMenuItem& item) { return folderKey(item) == key; });
    if (found == view_->header.folderItems.end()) return;
    if (!MeetingHeaderEdits::fileAs(services_.store, view_->meetingID, *found)) actions_.newFolder(view_->meetingID);
}
void MeetingDetailFacade::commitTags(const QString& draft) {
    withMeeting([&](const UUID& meetingID) { MeetingHeaderEdits::commitTags(services_.store, meetingID, draft.toStdString()); });
}
void MeetingDetailFacade::removeTag(const QString& tag) {
    withMeeting([&](const UUID& meetingID) { MeetingHeaderEdits::removeTag(services_.store, meetingID, tag.toStdString()); });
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
    if (!view_ || !view_->languageMenu || index < 0) return;
    const std::optional<std::optional<TranscriptionLanguage>> chosen =
        view_->languageMenu->choice(static_cast<std::size_t>(index));
    if (!chosen) return;
    withMeeting([&](const UUID& meetingID) { actions_.setTranscriptionLanguage(*chosen, meetingID); });
}

void MeetingDetailFacade::selectTemplate(const QString& key) {
    withMeeting([&](const UUID& meetingID) {
        const std::string wanted = key.toStdString();
        for (MeetingTemplate preset : MeetingTemplate::all()) {
            if (preset.rawValue() == wanted) {
                MeetingHeaderEdits::selectTemplate(services_.store, meetingID, preset);
                return;
            }
        }
        const std::vector<NoteTemplate>& templates = services_.store.settings().get().synced.noteTemplates;
        const auto found = std::ranges::find_if(templates, [&](const NoteTemplate& t) { return t.id.text() == wanted; });
        if (found != templates.end()) MeetingHeaderEdits::selectTemplate(services_.store, meetingID, *found);
    });
}

void MeetingDetailFacade::retrySave() { services_.store.retrySaving(); }
void MeetingDetailFacade::dismissRecoveryNotice() { services_.store.clearRecoveryNotice(); }

void MeetingDetailFacade::setNotesText(const QString& value) {
    withMeeting([&](const UUID& meetingID) {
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
    const std::optional<UUID> term = uuid(termNoteID);
    if (!term) return;
    withMeeting([&](const UUID& meetingID) { NotesWorkspaceEdits::removeTermNote(services_.store, meetingID, *term); });
}
void MeetingDetailFacade::rewrite() {
    if (view_ && view_->notes.rewriteEnabled) services_.window.rewriteMeetingID.set(view_->meetingID);
}
void MeetingDetailFacade::toggleEditing() { services_.window.editingEnhanced.set(!services_.window.editingEnhanced.get()); }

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
    if (!view) return nullptr;
    const std::optional<UUID> parsed = uuid(materialID);
    if (!parsed) return nullptr;
    const auto found = std::ranges::find(view->materials, *parsed, &MaterialRow::id);
    return found == view->materials.end() ? nullptr : &*found;
}

// The passage row of `passageID` in `view`, or null.
const PassageRow* passageRow(const std::optional<MeetingDetailPresenter::View>& view, const QString& passageID) {
    if (!view || !view->passages) return nullptr;
    const std::optional<UUID> parsed = uuid(passageID);
    if (!parsed) return nullptr;
    const auto found = std::ranges::find(view->passages->rows, *parsed, &PassageRow::id);
    return found == view->passages->rows.end() ? nullptr : &*found;
}

}  // namespace

void MeetingDetailFacade::openMaterial(const QString& materialID) {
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
void MeetingDetailFacade::confirmStatement(const QString& claimKey, const QString& passageID) {
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) { actions_.confirm(claimKey.toStdString(), *passage, meetingID); });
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
void MeetingDetailFacade::setTranscriptText(const QString& value) {
    withMeeting([&](const UUID& meetingID) {
        TranscriptEdits::setTranscript(services_.store, meetingID, value.toStdString());
    });
}
void MeetingDetailFacade::setOtherDevice(bool otherDevice) {
    withMeeting([&](const UUID& meetingID) {
        actions_.chooseCaptureMode(otherDevice ? MeetingCaptureMode::otherDevice : MeetingCaptureMode::macCall,
                                   meetingID);
    });
}
void MeetingDetailFacade::setRememberChoice(bool remember) {
    withMeeting([&](const UUID& meetingID) { services_.model.changeRememberRecordingChoice(remember, meetingID); });
}
void MeetingDetailFacade::showAllSpeakers() { services_.window.speakerFilter.set(std::nullopt); }
void MeetingDetailFacade::cancelLinking() { services_.window.selectedEvidenceClaimKey.set(std::nullopt); }

void MeetingDetailFacade::playRecording(const QString& artifactID) {
    const std::optional<UUID> artifact = uuid(artifactID);
    if (!artifact) return;
    withMeeting([&](const UUID& meetingID) { actions_.playRecording(*artifact, meetingID); });
}
void MeetingDetailFacade::retryPart(const QString& artifactID) {
    const std::optional<UUID> artifact = uuid(artifactID);
    if (!view_ || !artifact) return;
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
    if (const PassageRow* row = passageRow(view_, passageID); row && row->useSpellingEnabled) {
        actions_.useSpelling(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::repair(const QString& passageID) {
    if (const PassageRow* row = passageRow(view_, passageID); row && row->repairEnabled) actions_.repair(row->id);
}
void MeetingDetailFacade::report(int problem, const QString& passageID) {
    const std::span<const PassageProblem> all = PassageProblem::allCases();
    if (problem < 0 || static_cast<std::size_t>(problem) >= all.size()) return;
    const std::optional<UUID> passage = uuid(passageID);
    if (!passage) return;
    withMeeting([&](const UUID& meetingID) {
        actions_.report(all[static_cast<std::size_t>(problem)], *passage, meetingID);
    });
}
void MeetingDetailFacade::pin(const QString& passageID) {
    if (const PassageRow* row = passageRow(view_, passageID); row && !row->pinned) {
        actions_.pin(row->id, view_->meetingID);
    }
}
void MeetingDetailFacade::confirm(const QString& passageID) {
    const std::optional<std::string>& key = services_.window.selectedEvidenceClaimKey.get();
    if (const PassageRow* row = passageRow(view_, passageID); row && row->confirmEnabled && key) {
        actions_.confirm(*key, row->id, view_->meetingID);
    }
}

}  // namespace nolt
