#include "app/shell/qt/WindowParts.h"

#include <QDir>
#include <QUrl>

#include <string>
#include <utility>

#include "app/ask/LibraryAskModel.h"
#include "app/ask/SavedActionsEditor.h"
#include "app/ask/qt/LibraryAskFacade.h"
#include "app/documents/LocalMaterialIndexer.h"
#include "app/detail/MeetingDetailParts.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/playback/StoryChapterPackage.h"
#include "app/playback/StoryChaptersSheet.h"
#include "app/playback/qt/SharedPhoto.h"
#include "app/playback/qt/StoryChaptersFacade.h"
#include "app/exports/ClipExport.h"
#include "app/exports/MarkdownExportCommands.h"
#include "app/exports/MeetingExportCommands.h"
#include "app/exports/qt/PDFExport.h"
#include "app/calendar/MeetingPreparation.h"
#include "app/calendar/qt/MeetingPreparationFacade.h"
#include "app/followups/qt/FollowUpsParts.h"
#include "app/importcenter/GranolaImport.h"
#include "app/importcenter/qt/GranolaImportFacade.h"
#include "app/importcenter/qt/ImportCenterFacade.h"
#include "app/people/PersonPage.h"
#include "app/people/ProjectHistorySheet.h"
#include "app/people/qt/PeopleFacade.h"
#include "app/people/qt/ProjectHistoryFacade.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/shell/AppServices.h"
#include "app/speakers/SpeakerRosterActions.h"
#include "app/speakers/SpeakerReviewEditing.h"
#include "app/speakers/qt/SpeakerReviewWindowsFacade.h"
#include "app/speakers/qt/SpeakersPanelFacade.h"
#include "core/text/Locales.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

NotBuiltList detailPaneNotBuilt(const MeetingDetailServices& detail) {
    NotBuiltList list;
    if (!detail.recap) list.add(NotBuiltList::Kind::hook, "MeetingDetailServices.recap", "exports/");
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
    return "";
}

// Where the file panel last took a chapter's export.
std::filesystem::path lastChapterFolder(const WindowParts::Platform& platform) {
    return platform.defaults.get<std::string>(FilePanels::lastFolderKey(StoryChaptersSheet::exportPurpose))
        .value_or("");
}

}  // namespace

WindowParts::WindowParts(AppServices& services, Platform platform)
    : state_(platform.loop.clock(), platform.files), panels_(platform.prompts, platform.chooser, &platform.defaults),
      desktop_(platform.desktop), indexer_(std::make_unique<LocalMaterialIndexer>(platform.files)),
      clips_(std::make_unique<ClipExport>(services.workers(), platform.files)), writtenAnswers_(services.model()),
      store_(services.store()), model_(services.model()) {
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
    pdfWriter_ = std::make_unique<PDFExportWriter>(files);
    fileExports_ = std::make_unique<MeetingExportCommands>(
        MeetingExportCommands::Services{.common = exportServices,
                                        .panels = panels_,
                                        .pdf = *pdfWriter_,
                                        .locale = Locales::forDates(),
                                        .clips = *clips_,
                                        .trash = platform.trash,
                                        .appVersion = MarkdownExportCommands::versionText(NOLT_VERSION, NOLT_BUILD)});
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
    MeetingDetailServices detail = parts_->services();
    detail.calendar = &services.calendar();
    detailNotBuilt_.append(detailPaneNotBuilt(detail));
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
    detail.onboarding = &library_->onboarding;
    detail.liveTranscript = &services.liveTranscript();
    detail.liveSpeakers = &services.liveSpeakers();
    detail.processingQueue = &services.imports().processing();
    facades_ = std::make_unique<DetailFacades>(detail, files, Locales::current());
    imports_ = std::make_unique<ImportCenterFacade>(services.imports(), services.store(), platform.loop,
                                                    QDir::homePath().toStdString());
    services.imports().removeStaleStaging();
    services.imports().startWatching();
    granola_ = std::make_unique<GranolaImport>(platform.loop, services.store(), files, panels_);
    granolaFace_ = std::make_unique<GranolaImportFacade>(*granola_, state_.showingGranolaImport, services.store());
    speakerActions_ = std::make_unique<SpeakerRosterActions>(services.store(), platform.loop.clock());
    speakersPanel_ = std::make_unique<SpeakersPanelFacade>(SpeakersPanelFacade::Services{.store = services.store(),
                                                                                         .model = model,
                                                                                         .finder = services.speakers(),
                                                                                         .actions = *speakerActions_,
                                                                                         .gate = library_->window});
    speakerEditing_ = std::make_unique<SpeakerReviewEditing>(services.store(), model, platform.loop.clock());
    speakerReviews_ =
        std::make_unique<SpeakerReviewWindowsFacade>(SpeakerReviewWindow::Services{.store = services.store(),
                                                                                   .editing = *speakerEditing_,
                                                                                   .finder = services.speakers(),
                                                                                   .model = model,
                                                                                   .passages = parts_->windowNotes,
                                                                                   .files = files});
    makeAsk(services, platform);
    makePeople(services, platform);
    makeStoryChapters(services, platform);
    makeFollowUps(services, platform);
    makePreparation(services, platform);
}

void WindowParts::makePreparation(AppServices& services, const Platform& platform) {
    preparation_ = std::make_unique<MeetingPreparation>(MeetingPreparation::Services{.loop = platform.loop,
                                                                                     .store = services.store(),
                                                                                     .briefs = services.links(),
                                                                                     .audio = parts_->windowNotes,
                                                                                     .opener = library_->window,
                                                                                     .drafts = services.nudges(),
                                                                                     .clipboard = *this});
    preparationFace_ = std::make_unique<MeetingPreparationFacade>(*preparation_);
}

void WindowParts::makeFollowUps(AppServices& services, const Platform& platform) {
    MeetingStore& store = services.store();
    MainWindow& window = library_->window;
    followUps_ =
        std::make_unique<FollowUpsParts>(FollowUpsParts::Services{.loop = platform.loop,
                                                                  .workers = services.workers(),
                                                                  .files = platform.files,
                                                                  .store = store,
                                                                  .defaults = platform.defaults,
                                                                  .audio = parts_->windowNotes,
                                                                  .opener = window,
                                                                  .clipboard = *this,
                                                                  .panels = panels_,
                                                                  .showingWindow = state_.showingReviewedFollowUps,
                                                                  .showingDraft = state_.showFollowUp,
                                                                  .sheets = window,
                                                                  .locale = Locales::current()});
}

void WindowParts::makeStoryChapters(AppServices& services, const Platform& platform) {
    chapterPackage_ =
        std::make_unique<StoryChapterPackage>(StoryChapterPackage::Services{.files = platform.files,
                                                                            .audio = services.audioFiles(),
                                                                            .pool = services.workers(),
                                                                            .sharePhoto = &SharedPhoto::jpeg,
                                                                            .clips = *clips_,
                                                                            .lastFolder = lastChapterFolder(platform)});
    chapters_ = std::make_unique<StoryChaptersSheet>(StoryChaptersSheet::Services{.loop = platform.loop,
                                                                                  .clock = platform.loop.clock(),
                                                                                  .store = services.store(),
                                                                                  .package = *chapterPackage_,
                                                                                  .audio = parts_->savedAudio,
                                                                                  .panels = panels_,
                                                                                  .desktop = desktop_,
                                                                                  .shown = state_.chapterMeetingID});
    chaptersFace_ = std::make_unique<StoryChaptersFacade>(*chapters_, services.store());
    chaptersShown_ = state_.chapterMeetingID.observe([this](const std::optional<UUID>& meetingID) {
        if (meetingID) {
            chapters_->open(*meetingID);
        } else {
            chapters_->close();
        }
    });
}

void WindowParts::makePeople(AppServices& services, const Platform& platform) {
    MeetingStore& store = services.store();
    MainWindow& window = library_->window;
    NotePlayback& audio = parts_->windowNotes;
    personPage_ = std::make_unique<PersonPage>(PersonPage::Services{.loop = platform.loop,
                                                                    .workers = services.workers(),
                                                                    .files = platform.files,
                                                                    .store = store,
                                                                    .people = services.model().people(),
                                                                    .demos = library_->onboarding,
                                                                    .opener = window,
                                                                    .audio = audio,
                                                                    .clipboard = *this,
                                                                    .history = window});
    people_ = std::make_unique<PeopleFacade>(PeopleFacade::Services{.store = store,
                                                                    .people = services.model().people(),
                                                                    .page = *personPage_,
                                                                    .demos = library_->onboarding,
                                                                    .locale = Locales::current()});
    projectHistorySheet_ =
        std::make_unique<ProjectHistorySheet>(ProjectHistorySheet::Services{.loop = platform.loop,
                                                                            .workers = services.workers(),
                                                                            .files = platform.files,
                                                                            .store = store,
                                                                            .audio = audio,
                                                                            .opener = window,
                                                                            .clipboard = *this,
                                                                            .window = window});
    projectHistory_ = std::make_unique<ProjectHistoryFacade>(ProjectHistoryFacade::Services{
        .sheet = *projectHistorySheet_, .showing = state_.showingProjectHistory, .window = window});
}

void WindowParts::exportSelectedMarkdown() {
    if (const Meeting* selected = store_.selected()) markdown_->exportMeeting(*selected);
}

void WindowParts::exportAllMarkdown() { markdown_->exportAll(); }

void WindowParts::exportSelectedAs(MeetingExportFormat format) {
    if (const Meeting* selected = store_.selected()) fileExports_->exportMeeting(*selected, format);
}

void WindowParts::exportSelectedConfirmedNotes() {
    if (const Meeting* selected = store_.selected()) fileExports_->exportConfirmedNotes(*selected);
}

void WindowParts::reviewSelectedSpeakers() {
    if (const std::optional<UUID> selected = store_.selectedID().get()) speakerReviews_->open(*selected);
}

LibraryAskModel& WindowParts::libraryAsk() { return static_cast<LibraryAskModel&>(*model_.libraryAsk.get()); }

void WindowParts::makeAsk(AppServices& services, const Platform& platform) {
    AppModel& model = services.model();
    NotePlayback& audio = parts_->windowNotes;
    model.libraryAsk.setMaker([this, &services, &audio, &loop = platform.loop, &files = platform.files] {
        return std::make_unique<LibraryAskModel>(
            LibraryAskModel::Services{.loop = loop,
                                      .workers = services.workers(),
                                      .store = services.store(),
                                      .files = files,
                                      .passageFocus = services.links().passageFocus,
                                      .writer = writtenAnswers_,
                                      .audio = audio,
                                      .engine = nullptr});
    });
    actionsEditor_ = std::make_unique<SavedActionsEditor>(platform.files, services.libraryFolder());
    MainWindowState& state = library_->window.state();
    ask_ = std::make_unique<LibraryAskFacade>(LibraryAskFacade::Sources{.model = *this,
                                                                        .editor = *actionsEditor_,
                                                                        .store = services.store(),
                                                                        .showing = state.showingLibraryAsk,
                                                                        .askedFromSearch = state.libraryAskQuestion,
                                                                        .playback = audio});
}

WindowParts::~WindowParts() = default;

void WindowParts::showIn(AppRoot::Facades& faces) {
    faces.library = &library_->library;
    faces.home = &library_->home;
    faces.onboarding = &library_->onboardingFacade;
    faces.meetingDetail = facades_->meetingDetail();
    faces.attachmentDetails = facades_->attachmentDetails();
    faces.thumbnails = facades_->thumbnails();
    faces.passageRepair = facades_->passageRepair();
    faces.termNote = facades_->termNote();
    faces.ask = ask_.get();
    faces.imports = imports_.get();
    faces.granola = granolaFace_.get();
    faces.claimReview = facades_->claimReview();
    faces.savedAudio = facades_->savedAudio();
    faces.storyChapters = chaptersFace_.get();
    faces.comparison = facades_->comparison();
    faces.speakers = speakersPanel_.get();
    faces.speakerReviews = speakerReviews_.get();
    faces.meetingQuestions = facades_->meetingQuestions();
    faces.noteRewrite = facades_->noteRewrite();
    faces.people = people_.get();
    faces.projectHistory = projectHistory_.get();
    faces.reviewedFollowUps = &followUps_->window();
    faces.followUpDraft = &followUps_->draft();
    faces.preparation = preparationFace_.get();
}

MeetingConsentActions& WindowParts::consent() { return parts_->consent; }

void WindowParts::copyText(const std::string& text) { desktop_.copyText(text); }

Task<MaterialReader::MaterialText> WindowParts::extract(std::filesystem::path file) {
    MeetingMaterialText::Extraction read = co_await indexer_->extract(std::move(file));
    co_return MaterialText{.text = std::move(read.text), .note = std::move(read.note)};
}

bool WindowParts::openFile(const std::filesystem::path& file) {
    return desktop_.open(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
}

void WindowParts::exportMarkdown(const Meeting& meeting) { markdown_->exportMeeting(meeting); }

void WindowParts::exportFile(const Meeting& meeting, MeetingExportFormat format) {
    fileExports_->exportMeeting(meeting, format);
}

void WindowParts::exportConfirmedNotes(const Meeting& meeting) { fileExports_->exportConfirmedNotes(meeting); }

NotBuiltList WindowParts::notBuilt() const {
    NotBuiltList list = detailNotBuilt_;
    for (WindowSheet sheet : WindowSheets::all) {
        if (!WindowSheets::hasOwnView(sheet))
            list.add(NotBuiltList::Kind::sheet, WindowSheets::name(sheet), sheetSubsystem(sheet));
    }
    return list;
}

}  // namespace nolt
