/*
 * Assembles all that the detail pane shows for one meeting. present() looks the meeting up, takes
 * one snapshot of the activity, the files found, the claims and the recording groups, and passes
 * these to the presenters of the header, band, notes and transcript, so that the columns agree
 * with each other. Two things outlast a call: the last passage list with the inputs it was made
 * from, and the meeting version it was made for, whose cached results can move to the next
 * version. present() also steers the disk space watch, so calling it is more than a read.
 */
#include "app/detail/MeetingDetailPresenter.h"

#include "app/cost/CostEstimator.h"
#include "app/playback/SavedRecordingGroup.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/store/RecordingSpace.h"
#include "core/model/MeetingMembers.h"
#include "core/notes/QuoteCandidates.h"

#include <tuple>

namespace nolt {

namespace {

// Whether two versions of a meeting agree in every member but those the passage list never
// reads (its notes, title, materials, confirmations, questions, usage, edit stamps and local
// state), so that typing notes or editing a material neither rebuilds the list nor renews the
// render cache's find hits and roster; a member the record gains is compared. Compared in
// place: a copy without those members would copy the passages, which can be hundreds of
// thousands.
bool sameForPassages(const Meeting& a, const Meeting& b) {
    // std::tie only refers to the members, so naming them copies nothing. The list has to stay in
    // step with the passage list: once the rows start to read a member named here, it must be
    // taken out, or results cached for the old value would be carried to the new version.
    return MeetingMembers::equalBut(a, b, [](const Meeting& m) {
        return std::tie(m.title, m.titleSuggestion, m.modifiedAt, m.modifiedBy, m.fieldModifiedAt, m.state,
                        m.roughNotes, m.enhancedNotes, m.evidenceLinks, m.completedFollowUpKeys, m.followUpDetails,
                        m.attachments, m.storyChapters, m.error, m.lastModel, m.inputTokens, m.outputTokens,
                        m.benchmarks, m.questions, m.aiUsage, m.attendees);
    });
}

}  // namespace

MeetingDetailPresenter::MeetingDetailPresenter(MeetingDetailServices& services, const DateFormatter& dates,
                                               const DateFormatter& timesOfDay, std::string locale)
    : services_(services), dates_(dates), timesOfDay_(timesOfDay), locale_(std::move(locale)) {}

// Collects in one value what lies spread over the app model, the saved-audio player and the
// meeting files, so the presenters need none of these.
MeetingActivity MeetingDetailPresenter::activity() const {
    const AppModel& model = services_.model;
    MeetingActivity activity;
    // Assigns through the base type, so only the AppActivity part comes from the model's own
    // summary; the fields that follow are read one by one.
    static_cast<AppActivity&>(activity) = model.activity();
    activity.writerQuestionID = model.writerQuestionID.get();
    activity.recordingPaused = model.recordingPaused.get();
    activity.captureHealth = model.captureHealth.get();
    // Only whether there is a receipt matters here, not what it says.
    activity.hasAudioCheckReceipt = model.audioCheckReceipt.get().has_value();
    activity.recordingRouteWarning = model.recordingRouteWarning.get();
    activity.playbackSegmentID = services_.savedAudio.playbackSegmentID();
    activity.playbackArtifactID = services_.savedAudio.playbackArtifactID();
    activity.indexingAttachmentIDs = services_.meetingFiles.indexingAttachmentIDs.get();
    return activity;
}

// The store lists a meeting here while a write of it is unsaved; no entry means no failure to
// show.
std::optional<StorageError> MeetingDetailPresenter::saveFailure(const UUID& meetingID) const {
    const auto unsaved = services_.store.unsaved().get().find(meetingID);
    if (unsaved == services_.store.unsaved().get().end()) return std::nullopt;
    return unsaved->second.error;
}

// Has to be called without a recording block too: that call ends the watch, which would otherwise
// go on looking at the last recording's folder.
std::optional<RecordingSpace::Warning> MeetingDetailPresenter::recordingSpace(const UUID& meetingID,
                                                                              bool recordingBlock) {
    RecordingSpaceWatch& watch = services_.recordingSpace;
    if (!recordingBlock) {
        watch.watch(std::nullopt);
        return std::nullopt;
    }
    // The place names both the meeting's own folder and the library's root.
    watch.watch(RecordingSpaceWatch::Place{services_.store.repository().directory(meetingID), services_.store.root()});
    return watch.warning().get();
}

std::shared_ptr<const PassageList> MeetingDetailPresenter::passages(PassageInputs inputs) {
    // The inputs are the key: when they equal the last ones, the same shared list is given back.
    // The first call has no list yet and always builds one. A change of highlightedID alone makes
    // a new list, though the hits are then asked for with the same meeting and query.
    if (passages_ && passageInputs_ == inputs) return passages_;
    MeetingRenderCache& cache = services_.window.renderCache;
    PassageRow::Context context{
        .meeting = inputs.meeting,
        .roster = cache.roster(inputs.meeting, inputs.yourName),
        .available = inputs.available,
        .played = inputs.played,
        .playingID = inputs.playingID,
        .highlightedID = inputs.highlightedID,
        .linkingStatement = inputs.linking,
        .actionBlocked = inputs.blocked,
    };
    // The context has copies, because the query and the filter are still read from `inputs` here
    // and the whole value is kept as the key afterwards.
    passages_ = std::make_shared<const PassageList>(
        PassageList::of(cache.hits(inputs.meeting, inputs.query), std::move(context), inputs.query, inputs.filter));
    // Moved only after its last use. If building the list throws, this line is not reached and the
    // old list keeps the key that belongs to it.
    passageInputs_ = std::move(inputs);
    return passages_;
}

// The meeting must be in the store, since the index is used unchecked; present() has returned
// before this when it is gone.
std::shared_ptr<const Meeting> MeetingDetailPresenter::passageSubject(const UUID& meetingID) {
    const MeetingList& meetings = services_.store.meetings().get();
    const std::shared_ptr<const Meeting>& stored = meetings.entries()[*meetings.indexOf(meetingID)];
    // Compares the pointers, not the contents, so an unchanged meeting costs nothing however many
    // passages it has.
    if (subject_ == stored) return subject_;
    // The store's edits copy the meeting: what was made of the copy before moves onto the new
    // one, which the list then reads, so the passages are held once.
    if (subject_ && sameForPassages(*subject_, *stored)) services_.window.renderCache.carry(subject_, stored);
    // Comes after the carry, which needs the old version as well as the new one. When the passages
    // themselves differ nothing is carried, and the new version starts without cached results.
    subject_ = stored;
    return subject_;
}

std::optional<MeetingDetailPresenter::View> MeetingDetailPresenter::present(const UUID& meetingID) {
    // The pointer leads into the store and is read until the end of this method, so no step added
    // below may edit the meeting or the list.
    const Meeting* stored = services_.store.meeting(meetingID);
    if (!stored) return std::nullopt;
    const Meeting& meeting = *stored;
    MainWindowState& window = services_.window;
    const AppSettings& settings = services_.store.settings().get();
    const bool libraryBusy = services_.store.libraryOperation().get().has_value();

    View view;
    view.meetingID = meetingID;
    view.activity = activity();
    // Refers to the copy inside the view, so what the presenters judged by is also what the caller
    // receives.
    const MeetingActivity& activity = view.activity;
    const std::vector<EvidenceClaim>& claims = window.renderCache.document(meeting.enhancedNotes).claims();
    // Looked up once: the recordings' identifiers decide which passages can be played, the
    // materials' map gives the paths for their rows.
    const MeetingFileWatch::Found files = services_.fileWatch.found(meeting);
    const std::set<UUID>& availableIDs = files.recordings;
    const AvailableAudio available{availableIDs};
    // Used for the footer's count and for the transcript column, so the number shown matches the
    // recordings listed.
    const std::vector<SavedRecordingGroup> groups = SavedRecordingGroup::groups(meeting);

    // The header and the status bar.
    PrimaryControl primary = PrimaryControl::of(meeting, activity, claims, available, window.recapCopiedID.get());
    const bool canAsk = PrimaryControl::canAsk(meeting, settings.synced.includeMeetingMaterialsInAI);
    const bool hasBriefHistory = services_.briefs.hasBriefHistory(meetingID);
    // Both widths are worked out each time, so the pane can change between them without a new
    // view. They read primary.action and therefore must come before the status bar takes `primary`
    // by move.
    view.wide = SecondaryActions::of(meeting, activity, false, primary.action, hasBriefHistory, canAsk);
    view.compact = SecondaryActions::of(meeting, activity, true, primary.action, hasBriefHistory, canAsk);
    view.statusBar = StatusBar::of(meeting, activity, std::move(primary), !saveFailure(meetingID));
    // Without pinned passages the quotes are not rendered at all. Otherwise only passages whose
    // audio is available count, so a meeting whose pinned audio is gone can end up without quote
    // text.
    const bool hasQuoteText =
        !meeting.pinnedSegmentIDs.empty() &&
        QuoteCandidates::render(meeting, [&](const TranscriptSegment& passage) { return available(passage); });
    view.more = MoreMenu::of(meeting, activity, hasQuoteText);
    view.header = MeetingHeader::of(meeting, activity,
                                    MeetingHeader::Inputs{
                                        .displayTitle = RecordingTitlePresentation::displayTitle(meeting),
                                        .hasDefaultTitle = RecordingTitlePresentation::isDefault(meeting),
                                        .writing = settings.device.writing,
                                        .noteTemplates = settings.synced.noteTemplates,
                                        .dates = dates_,
                                        .folder = FolderMenus::currentFolder(services_.store, meetingID),
                                        .folderItems = FolderMenus::headerItems(services_.store, meetingID),
                                        .showTranscript = window.showTranscript.get(),
                                    });

    view.consent = ConsentHeaderControl::of(meeting, activity, dates_, timesOfDay_);
    view.consentStrip = activity.isRecording(meeting.id);
    // The reminder is asked for only while this meeting records; at other times the check is
    // skipped and the answer is false.
    view.consentReminder = view.consentStrip && services_.consent.remindsToShare(meeting);
    // The calendar is read only for a recorder's meeting and only when one is given. In the other
    // cases the list is empty and the header is made without events to offer.
    const std::vector<CalendarEvent> events =
        meeting.recorderCapture && services_.calendar ? services_.calendar->events() : std::vector<CalendarEvent>();
    view.recorder = RecorderImportedHeader::of(meeting, events, dates_);
    // The queue's state is filled in afterwards, and only when there is a recorder header to hold
    // it.
    if (view.recorder && services_.processingQueue) {
        const ImportProcessingQueue& queue = *services_.processingQueue;
        view.recorder->processing =
            RecorderProcessingStatus::of(meeting.id, queue.currentID.get(), queue.pendingIDs.get());
    }

    // The band and the footer.
    const bool recordingBlock = activity.recordingShown(meetingID);
    // recordingBlock comes from the same question that of() asks for its own block, so the disk is
    // watched just when the notice has a place to appear.
    view.layout = MeetingDetailLayout::of(meeting, activity,
                                          MeetingDetailLayout::Inputs{
                                              .storageError = services_.store.storageError().get(),
                                              .saveFailure = saveFailure(meetingID),
                                              .recoveryNotice = services_.store.recoveryNotice().get(),
                                              .recordingSpace = recordingSpace(meetingID, recordingBlock),
                                              .recordingCount = static_cast<std::int64_t>(groups.size()),
                                          });

    // The month's estimate takes the whole list of meetings, so it is left out for a meeting
    // without AI usage, which gets no cost line.
    if (!meeting.aiUsage.empty()) {
        const CostEstimate month = CostEstimator::month(services_.loop.clock().now(), services_.store.meetings().get(),
                                                        settings, TimeZone::current());
        view.costLine = MeetingCostLine::of(meeting, settings, month);
    }

    // The notes column.
    view.notes = NotesWorkspace::of(meeting, activity, window.notesPane.get(), window.editingEnhanced.get(),
                                    libraryBusy, claims, available);
    view.materials.reserve(meeting.attachments.size());
    // A material whose file was not found still gets its row, with no path; the row decides what
    // it offers then.
    for (const MeetingAttachment& attachment : meeting.attachments) {
        const auto file = files.materials.find(attachment.id);
        view.materials.push_back(MaterialRow::of(
            attachment, meeting,
            file == files.materials.end() ? std::nullopt : std::optional<std::filesystem::path>(file->second),
            activity));
    }
    view.pinned = PinnedMoments::of(meeting, settings.synced.yourName, available);

    // The transcript column.
    view.transcript = TranscriptPane::of(
        meeting, activity,
        TranscriptPane::Inputs{
            .transcription = settings.device.transcription,
            .rememberRecordingChoice = services_.model.rememberRecordingChoice.get(),
            .selectedEvidenceClaimKey = window.selectedEvidenceClaimKey.get(),
            .showRawTranscript = window.showRawTranscript.get(),
            .claims = claims,
            .recordings = groups,
            .speakerCandidates = services_.speakers && !services_.speakers->speakerAnalysisCandidates(meeting).empty(),
        },
        available);
    // The language lists are read only when the column shows the choice; otherwise languageMenu
    // stays as the view was made.
    if (view.transcript.showsLanguage) {
        const SystemSpeechLanguages& languages = services_.languages;
        const TranscriptionLanguagePicker::SystemLanguages system{.supported = languages.supported.get(),
                                                                  .installed = languages.installed.get()};
        view.languageMenu = MeetingLanguageMenu::of(meeting, settings, system, locale_);
    }
    view.linkingStatement = window.selectedEvidenceClaimKey.get().has_value();
    // The passages are gathered only when they are shown, since this is the part that grows with
    // the length of the meeting. Whatever changes a row must be among these inputs: a value read
    // elsewhere would not make the stored list count as outdated.
    if (view.transcript.showsPassages) {
        view.passages = passages(PassageInputs{
            .meeting = passageSubject(meetingID),
            .query = window.transcriptQuery.get(),
            .filter = window.speakerFilter.get(),
            .yourName = settings.synced.yourName,
            .available = availableIDs,
            .played = services_.evidence.playedEvidenceIDs(meetingID),
            .playingID = activity.playbackSegmentID,
            .highlightedID = window.highlightedSegmentID.get(),
            .linking = view.linkingStatement,
            .blocked = activity.actionBlocked(),
        });
    } else {
        // An empty list rather than a null pointer, so the view can be read without a check.
        // passages_ is left alone: when the transcript shows again with equal inputs, the earlier
        // list is used again.
        view.passages = std::make_shared<const PassageList>();
    }
    return view;
}

}  // namespace nolt
