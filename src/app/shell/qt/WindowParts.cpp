/*
 * Builds the object graph behind the library window and the meeting detail pane, then serves as a
 * thin switchboard between them. The constructor makes each part after those it borrows from:
 * exports, detail parts, library window, detail facades, and last the area parts. WindowParts
 * passes itself to several of them as reader, opener, clipboard and exporter, and those calls are
 * forwarded to the indexer, the desktop and the export commands. Menu commands work on the store's
 * current selection, while the detail pane's export calls name their meeting. showIn() hands out
 * pointers to the finished facades, and notBuilt() reports what has no view or hook.
 */
#include "app/shell/qt/WindowParts.h"

#include <QDir>
#include <QUrl>

#include <string>
#include <utility>

#include "app/ask/qt/LibraryAskParts.h"
#include "app/calendar/qt/MeetingPreparationParts.h"
#include "app/detail/MeetingDetailParts.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/documents/LocalMaterialIndexer.h"
#include "app/exports/ClipExport.h"
#include "app/exports/MarkdownExportCommands.h"
#include "app/exports/MeetingExportCommands.h"
#include "app/exports/qt/PDFExport.h"
#include "app/followups/qt/FollowUpsParts.h"
#include "app/importcenter/qt/ImportCenterParts.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/people/qt/PeopleParts.h"
#include "app/base/FilePanels.h"
#include "app/playback/StoryChaptersSheet.h"
#include "app/playback/qt/StoryChaptersParts.h"
#include "app/recorder/RecordingTitlePresentation.h"
#include "app/shell/AppServices.h"
#include "app/speakers/qt/SpeakerReviewWindowsFacade.h"
#include "app/speakers/qt/SpeakersParts.h"
#include "core/text/Locales.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

// Lists the hooks that are null in the given services, each with the area expected to supply it.
// The result depends on when it is called: a hook filled in later is still listed.
NotBuiltList detailPaneNotBuilt(const MeetingDetailServices& detail) {
    NotBuiltList list;
    if (!detail.recap) list.add(NotBuiltList::Kind::hook, "MeetingDetailServices.recap", "exports/");
    // One exports pointer stands behind three operations, so its absence is reported as three
    // entries. With exports and calendar both null and recap set, the list has 3 + 1 = 4 entries.
    if (!detail.exports) {
        for (std::string_view name : {"MeetingDetailServices.exportMarkdown", "MeetingDetailServices.exportFile",
                                      "MeetingDetailServices.exportConfirmedNotes"}) {
            list.add(NotBuiltList::Kind::hook, name, "exports/");
        }
    }
    if (!detail.calendar) list.add(NotBuiltList::Kind::hook, "MeetingDetailServices.calendar", "calendar/");
    return list;
}

// The area whose view a window sheet waits for.
std::string_view sheetSubsystem(WindowSheet sheet) {
    // There is no default case, so a compiler that checks enum switches can point out a sheet
    // added without an area. The views returned refer to string literals and stay valid for the
    // whole run.
    switch (sheet) {
        case WindowSheet::comparison:
        case WindowSheet::claimReview:
        case WindowSheet::noteRewrite:
        case WindowSheet::meetingQuestions: return "review/";
        case WindowSheet::libraryAsk: return "ask/";
        case WindowSheet::followUpDraft:
        case WindowSheet::reviewedFollowUps: return "followups/";
        case WindowSheet::granolaImport: return "importcenter/";
        case WindowSheet::preparation: return "calendar/";
        case WindowSheet::passageRepair:
        case WindowSheet::termNote: return "speech/";
        case WindowSheet::storyChapters: return "playback/";
        case WindowSheet::attachmentDetails: return "detail/";
        case WindowSheet::recordingSetup: return "onboarding/";
        case WindowSheet::projectHistory: return "people/";
        case WindowSheet::recordingRecovery: return "guards/";
    }
    // Reached only by a value that matches none of the cases above.
    return "";
}

// Where the file panel last took a chapter's export.
std::filesystem::path lastChapterFolder(const WindowParts::Platform& platform) {
    // The folder is remembered under a key made from the export's purpose, so chapter exports look
    // up their own entry. With nothing stored the path is empty.
    return platform.defaults.get<std::string>(FilePanels::lastFolderKey(StoryChaptersSheet::exportPurpose))
        .value_or("");
}

}  // namespace

// The platform parameter is a copy, but its members are references, so what is passed on from it
// refers to the caller's objects and stays valid after the constructor returns. The initializers
// make what later steps borrow: panels_, desktop_, and clips_, which the file exports, the detail
// parts and the story chapters all share.
WindowParts::WindowParts(AppServices& services, Platform platform)
    : panels_(platform.prompts, platform.chooser, &platform.defaults), desktop_(platform.desktop),
      indexer_(std::make_unique<LocalMaterialIndexer>(platform.files)),
      clips_(std::make_unique<ClipExport>(services.workers(), platform.files)), store_(services.store()) {
    FileSystem& files = platform.files;
    AppModel& model = services.model();
    // The exports' alerts ("Show in Files", "Done") and the file manager.
    const ExportServices exportServices{.loop = platform.loop,
                                        .workers = services.workers(),
                                        .files = files,
                                        .store = services.store(),
                                        .defaults = platform.defaults,
                                        .questions = platform.prompts,
                                        .desktop = desktop_,
                                        .alert = model};
    // Made before fileExports_, which is given the writer by dereferencing this pointer.
    pdfWriter_ = std::make_unique<PDFExportWriter>(files);
    fileExports_ = std::make_unique<MeetingExportCommands>(
        MeetingExportCommands::Services{.common = exportServices,
                                        .panels = panels_,
                                        .pdf = *pdfWriter_,
                                        .locale = Locales::forDates(),
                                        .clips = *clips_,
                                        .trash = platform.trash,
                                        .appVersion = MarkdownExportCommands::versionText(NOLT_VERSION, NOLT_BUILD)});
    // Here *this is handed out as reader, opener, clipboard and exporter while construction is
    // still under way. The indexer, the desktop and the file exports already exist, but markdown_
    // is null until further down, so exportMarkdown() must not be called before the constructor
    // has finished. state_ goes to the detail parts here and to the library window below, so both
    // work from one window state.
    MeetingDetailParts::Services partsServices{.loop = platform.loop,
                                               .workers = services.workers(),
                                               .store = services.store(),
                                               .model = model,
                                               .window = state_,
                                               .files = files,
                                               .playback = services.playback(),
                                               .clips = *clips_,
                                               .briefs = services.links(),
                                               .retention = services.retention(),
                                               .fileWatch = services.fileWatch(),
                                               .consentPreferences = services.consent(),
                                               .deviceDefaults = platform.defaults,
                                               .panels = panels_,
                                               .reader = *this,
                                               .opener = *this,
                                               .clipboard = *this,
                                               .feedback = platform.feedback,
                                               .exports = this,
                                               .prompts = &platform.prompts};
    parts_ = std::make_unique<MeetingDetailParts>(std::move(partsServices));
    // A local set of services that is completed in steps. The calendar goes in at once, the
    // onboarding record has to wait for the library window, and the facades are made only when all
    // of it is filled in.
    MeetingDetailServices detail = parts_->services();
    // Set before the list of unbuilt hooks is taken. The other way round, the calendar would be
    // reported as unbuilt although the pane has it.
    detail.calendar = &services.calendar();
    // Kept in a member because detail is gone when the constructor returns, while notBuilt() can
    // be called at any later time. The fields filled in further down are not among those the check
    // looks at.
    detailNotBuilt_.append(detailPaneNotBuilt(detail));
    // Needs parts_ first: its windowNotes object serves the window as both playback and evidence.
    // The window must in turn exist before markdown_, the facades and the area parts, which use
    // its onboarding record or its main window.
    library_ =
        std::make_unique<LibraryWindow>(LibraryWindow::Services{.loop = platform.loop,
                                                                .workers = services.workers(),
                                                                .store = services.store(),
                                                                .model = model,
                                                                .nudges = services.nudges(),
                                                                .calendar = services.calendar(),
                                                                .desktop = desktop_,
                                                                .state = state_,
                                                                .playback = parts_->windowNotes,
                                                                .evidence = parts_->windowNotes,
                                                                .panels = panels_,
                                                                .files = files,
                                                                .recordingDefaults = platform.defaults,
                                                                .passageFocus = services.links().passageFocus,
                                                                .preparationEvent = services.links().preparationEvent,
                                                                .root = services.libraryFolder(),
                                                                .programFolder = services.programFolder(),
                                                                .diagnostics = &platform.diagnostics,
                                                                .privateSetup = services.aiSetup().runner(),
                                                                .feedback = &platform.feedback});
    // Export All leaves out the first run's demos, which the window's record knows.
    markdown_ = std::make_unique<MarkdownExportCommands>(
        MarkdownExportCommands::Services{.common = exportServices,
                                         .panels = panels_,
                                         .prompts = platform.prompts,
                                         .demos = library_->onboarding,
                                         .appVersion = MarkdownExportCommands::versionText(NOLT_VERSION, NOLT_BUILD)});
    // The address is that of a member of the library window, so it can be taken only once library_
    // is made and holds only as long as library_ does.
    detail.onboarding = &library_->onboarding;
    detail.liveTranscript = &services.liveTranscript();
    detail.liveSpeakers = &services.liveSpeakers();
    detail.processingQueue = &services.imports().processing();
    detail.speakers = &services.speakers();
    // Comes after the last assignment to detail, so that the facades are given every service set
    // above.
    facades_ = std::make_unique<DetailFacades>(detail, files, Locales::current());
    // Last, because the area parts borrow from library_, parts_ and clips_, which are dereferenced
    // there without a test.
    makeAreaParts(services, platform);
}

// Makes the area parts from the finished window and detail parts. It must run once, after
// library_, parts_ and clips_ are set. Much of what it passes on belongs to this object, and the
// parts made here are declared after those owners, so they are destroyed before them.
void WindowParts::makeAreaParts(AppServices& services, const Platform& platform) {
    MeetingStore& store = services.store();
    // One main window fills several roles below: gate for the speakers, opener and history for the
    // people, opener and sheets for the follow-ups, opener for the preparation.
    MainWindow& window = library_->window;
    // The same object the library window received for playback and evidence, so passages played
    // from any of these areas go through one place.
    LibraryNoteActions& audio = parts_->windowNotes;
    // Both showing and askedFromSearch are fields of state_, the state the library window was made
    // with. That is how a question typed in the window's search can reach this part.
    ask_ = std::make_unique<LibraryAskParts>(LibraryAskParts::Needs{.loop = platform.loop,
                                                                    .workers = services.workers(),
                                                                    .files = platform.files,
                                                                    .store = store,
                                                                    .model = services.model(),
                                                                    .passageFocus = services.links().passageFocus,
                                                                    .audio = audio,
                                                                    .libraryFolder = services.libraryFolder(),
                                                                    .showing = state_.showingLibraryAsk,
                                                                    .askedFromSearch = state_.libraryAskQuestion});
    // The import center itself belongs to the services; this part is given it along with the
    // shared file panels. The home folder is passed as a plain string, since Needs takes no Qt
    // type for it.
    imports_ =
        std::make_unique<ImportCenterParts>(ImportCenterParts::Needs{.loop = platform.loop,
                                                                     .files = platform.files,
                                                                     .store = store,
                                                                     .center = services.imports(),
                                                                     .panels = panels_,
                                                                     .showingGranola = state_.showingGranolaImport,
                                                                     .home = QDir::homePath().toStdString()});
    // Takes the loop's clock and not the loop. The finder is the same speakers service that the
    // detail pane was given in the constructor.
    speakers_ = std::make_unique<SpeakersParts>(SpeakersParts::Needs{.clock = platform.loop.clock(),
                                                                     .files = platform.files,
                                                                     .store = store,
                                                                     .model = services.model(),
                                                                     .finder = services.speakers(),
                                                                     .gate = window,
                                                                     .passages = audio,
                                                                     .renderCache = state_.renderCache});
    // The demos record is the one Export All uses, so both tell demo meetings apart by the same
    // source. The displayTitle function captures nothing and can therefore be kept after this
    // method returns.
    people_ = std::make_unique<PeopleParts>(PeopleParts::Needs{
        .loop = platform.loop,
        .workers = services.workers(),
        .files = platform.files,
        .store = store,
        .people = services.model().people(),
        .demos = library_->onboarding,
        .opener = window,
        .audio = audio,
        .clipboard = *this,
        .history = window,
        .showingHistory = state_.showingProjectHistory,
        .locale = Locales::current(),
        .displayTitle = [](const Meeting& meeting) { return RecordingTitlePresentation::displayTitle(meeting); }});
    // The last export folder is read from the defaults now, while the part is being made; a folder
    // stored later does not change the value passed here. Clips are cut by the shared clips_
    // object.
    storyChapters_ =
        std::make_unique<StoryChaptersParts>(StoryChaptersParts::Needs{.loop = platform.loop,
                                                                       .workers = services.workers(),
                                                                       .files = platform.files,
                                                                       .audio = services.audioFiles(),
                                                                       .store = store,
                                                                       .clips = *clips_,
                                                                       .savedAudio = parts_->savedAudio,
                                                                       .panels = panels_,
                                                                       .desktop = desktop_,
                                                                       .shown = state_.chapterMeetingID,
                                                                       .lastFolder = lastChapterFolder(platform)});
    // The reviewed window and the draft each have their own field in state_. Text copied from
    // either comes back through copyText().
    followUps_ =
        std::make_unique<FollowUpsParts>(FollowUpsParts::Services{.loop = platform.loop,
                                                                  .workers = services.workers(),
                                                                  .files = platform.files,
                                                                  .store = store,
                                                                  .defaults = platform.defaults,
                                                                  .audio = audio,
                                                                  .opener = window,
                                                                  .clipboard = *this,
                                                                  .panels = panels_,
                                                                  .showingWindow = state_.showingReviewedFollowUps,
                                                                  .showingDraft = state_.showFollowUp,
                                                                  .sheets = window,
                                                                  .locale = Locales::current()});
    // Drafts come from the nudges service, and the briefs are the same links service that the
    // detail parts use.
    preparation_ = std::make_unique<MeetingPreparationParts>(MeetingPreparation::Services{.loop = platform.loop,
                                                                                          .store = store,
                                                                                          .briefs = services.links(),
                                                                                          .audio = audio,
                                                                                          .opener = window,
                                                                                          .drafts = services.nudges(),
                                                                                          .clipboard = *this});
}

// Does nothing when no meeting is selected, as do the other commands on the selection. The pointer
// is used at once and not kept, so a later change of selection does not matter here.
void WindowParts::exportSelectedMarkdown() {
    if (const Meeting* selected = store_.selected()) markdown_->exportMeeting(*selected);
}

// Needs no selection; which meetings are left out is decided by the export commands.
void WindowParts::exportAllMarkdown() { markdown_->exportAll(); }

// Other formats than Markdown go through fileExports_, which has the PDF writer, the clips and the
// trash; the Markdown commands above use markdown_.
void WindowParts::exportSelectedAs(MeetingExportFormat format) {
    if (const Meeting* selected = store_.selected()) fileExports_->exportMeeting(*selected, format);
}

void WindowParts::exportSelectedConfirmedNotes() {
    if (const Meeting* selected = store_.selected()) fileExports_->exportConfirmedNotes(*selected);
}

// Works from the selected ID alone and does not need the meeting itself. The ID is copied into a
// local, so it stays the same even if opening the review changes the selection.
void WindowParts::reviewSelectedSpeakers() {
    if (const std::optional<UUID> selected = store_.selectedID().get()) speakers_->reviews().open(*selected);
}

// Defined here and not in the header, where most of the owned types are only declared: deleting
// through a unique_ptr needs the complete type. The members go in reverse order of declaration, so
// the area parts and facades go before the window and the detail parts they borrow from.
WindowParts::~WindowParts() = default;

// Overwrites the fields named here and leaves the others in faces as they were. The pointers are
// borrowed: they lead to objects owned by this one, so faces must not be used through them once it
// is destroyed.
void WindowParts::showIn(AppRoot::Facades& faces) {
    faces.library = &library_->library;
    faces.home = &library_->home;
    faces.onboarding = &library_->onboardingFacade;
    faces.meetingDetail = facades_->meetingDetail();
    faces.attachmentDetails = facades_->attachmentDetails();
    faces.thumbnails = facades_->thumbnails();
    faces.passageRepair = facades_->passageRepair();
    faces.termNote = facades_->termNote();
    faces.ask = &ask_->facade();
    faces.imports = &imports_->imports();
    faces.granola = &imports_->granola();
    faces.claimReview = facades_->claimReview();
    faces.savedAudio = facades_->savedAudio();
    faces.storyChapters = &storyChapters_->facade();
    faces.comparison = facades_->comparison();
    faces.speakers = &speakers_->panel();
    faces.speakerReviews = &speakers_->reviews();
    faces.meetingQuestions = facades_->meetingQuestions();
    faces.noteRewrite = facades_->noteRewrite();
    faces.people = &people_->people();
    faces.projectHistory = &people_->projectHistory();
    faces.reviewedFollowUps = &followUps_->window();
    faces.followUpDraft = &followUps_->draft();
    faces.preparation = &preparation_->facade();
}

// Refers to a member of parts_, so the reference is good for as long as this object lives.
MeetingConsentActions& WindowParts::consent() { return parts_->consent; }

// The clipboard call for the detail pane, the people, the follow-ups and the preparation, all of
// which were given *this.
void WindowParts::copyText(const std::string& text) { desktop_.copyText(text); }

// The path is taken by value, so it lives in the coroutine's frame across the wait; a reference
// could be left dangling. The frame holds only a pointer to this object, which must therefore
// outlive a started task.
Task<MaterialReader::MaterialText> WindowParts::extract(std::filesystem::path file) {
    MeetingMaterialText::Extraction read = co_await indexer_->extract(std::move(file));
    // Repacks the indexer's result into the type the MaterialReader interface promises, moving the
    // strings because the local result is not used again.
    co_return MaterialText{.text = std::move(read.text), .note = std::move(read.note)};
}

bool WindowParts::openFile(const std::filesystem::path& file) {
    return desktop_.open(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
}

// Shares its export command with exportSelectedMarkdown(), but the caller names the meeting, so
// the store's selection plays no part.
void WindowParts::exportMarkdown(const Meeting& meeting) { markdown_->exportMeeting(meeting); }

// The counterpart of exportSelectedAs() for a meeting the detail pane names.
void WindowParts::exportFile(const Meeting& meeting, MeetingExportFormat format) {
    fileExports_->exportMeeting(meeting, format);
}

void WindowParts::exportConfirmedNotes(const Meeting& meeting) { fileExports_->exportConfirmedNotes(meeting); }

// Starts from a copy of the list taken at construction, so repeated calls do not pile up entries.
// Sheets are checked afresh on each call.
NotBuiltList WindowParts::notBuilt() const {
    NotBuiltList list = detailNotBuilt_;
    for (WindowSheet sheet : WindowSheets::all) {
        // A sheet with a view of its own is skipped. If termNote had none, for example, it would
        // be listed by its name with the area "speech/".
        if (!WindowSheets::hasOwnView(sheet))
            list.add(NotBuiltList::Kind::sheet, WindowSheets::name(sheet), sheetSubsystem(sheet));
    }
    return list;
}

}  // namespace nolt
