// The library window and the meeting detail pane of the running app, made over its services
// after them and destroyed before them: the window's state, the file panels (the desktop's
// chooser, else the prompt center's), the one material indexer, the pane's
// operations (MeetingDetailParts) and facades, and the library window (App.library, App.home)
// with the demo recording beside the program and the crash prompt of the diagnostics center;
// the import center's face, whose watched folder starts being polled with the window.
// Making them reads nothing of the library: the store loads on the pool and the window shows
// its meetings as they arrive.
//
// Threads: the main thread. The services and everything in Platform must outlive the parts.
#pragma once

#include <memory>
#include <string>

#include "app/ask/LibraryAskSource.h"
#include "app/ask/WrittenLibraryAnswer.h"
#include "app/base/FilePanels.h"
#include "app/base/NotBuiltList.h"
#include "app/base/Subscription.h"
#include "app/base/qt/AppRoot.h"
#include "app/detail/MeetingExports.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/library/FeedbackOpener.h"
#include "app/pipeline/FileOpener.h"
#include "app/pipeline/MaterialReader.h"
#include "app/shell/WindowCommands.h"
#include "app/library/MainWindowState.h"

namespace nolt {

class AppModel;
class AppServices;
class ClipExport;
class Defaults;
class Desktop;
class DetailFacades;
class DiagnosticsCenter;
class FileChooser;
class FileSystem;
class FollowUpsParts;
class LibraryAskFacade;
class PDFExportWriter;
class GranolaImport;
class GranolaImportFacade;
class ImportCenterFacade;
class LibraryWindow;
class LocalMaterialIndexer;
class MarkdownExportCommands;
class MeetingExportCommands;
class MeetingPreparation;
class MeetingPreparationFacade;
class MainLoop;
class MeetingConsentActions;
class MeetingDetailParts;
class SavedActionsEditor;
class MeetingStore;
class PeopleFacade;
class PersonPage;
class ProjectHistoryFacade;
class ProjectHistorySheet;
class SpeakerReviewEditing;
class SpeakerReviewWindowsFacade;
class SpeakerRosterActions;
class SpeakersPanelFacade;
class StoryChapterPackage;
class StoryChaptersFacade;
class StoryChaptersSheet;
class Trash;

class WindowParts final : public WindowCommands,
                          public MaterialReader,
                          public FileOpener,
                          public MeetingExports,
                          public LibraryAskSource {
public:
    struct Platform {
        MainLoop& loop;
        FileSystem& files;
        // Where the recording choice and setup flags are kept.
        Defaults& defaults;
        PromptCenter& prompts;
        Trash& trash;
        DiagnosticsCenter& diagnostics;
        // Opening files, the clipboard; the desktop's own file chooser.
        Desktop& desktop;
        FileChooser& chooser;
        // Opens the "Send Feedback" window (the crash prompt's "Send Report…", a passage's "Report issue").
        FeedbackOpener& feedback;
    };

    WindowParts(AppServices& services, Platform platform);
    ~WindowParts();
    WindowParts(const WindowParts&) = delete;
    WindowParts& operator=(const WindowParts&) = delete;

    LibraryWindow& library() { return *library_; }
    DetailFacades& detail() { return *facades_; }
    // Puts the window's and the pane's faces among the app's.
    void showIn(AppRoot::Facades& faces);
    // The ask window's face (App.ask) over the app model's ask model.
    LibraryAskFacade& ask() { return *ask_; }
    // The import center's progress panel, drops and settings section (App.imports).
    ImportCenterFacade& imports() { return *imports_; }
    // The "Import Granola notes" sheet (App.granola).
    GranolaImportFacade& granola() { return *granolaFace_; }
    // The transcript's speakers section (App.speakers).
    SpeakersPanelFacade& speakers() { return *speakersPanel_; }
    // The speaker review windows (App.speakerReviews).
    SpeakerReviewWindowsFacade& speakerReviews() { return *speakerReviews_; }
    // The People page (App.people) and the project history sheet (App.projectHistory).
    PeopleFacade& people() { return *people_; }
    ProjectHistoryFacade& projectHistory() { return *projectHistory_; }
    // The "Reviewed follow-ups" window and the "Follow-up draft" sheet (App.reviewedFollowUps,
    // App.followUpDraft).
    FollowUpsParts& followUps() { return *followUps_; }
    // The "Prepare for <meeting>" sheet (App.preparation).
    MeetingPreparationFacade& preparation() { return *preparationFace_; }
    // The "Story chapters" sheet (App.storyChapters).
    StoryChaptersFacade& storyChapters() { return *chaptersFace_; }
    void reviewSelectedSpeakers() override;
    void exportSelectedMarkdown() override;
    void exportAllMarkdown() override;
    void exportSelectedAs(MeetingExportFormat format) override;
    void exportSelectedConfirmedNotes() override;
    // The desktop's file chooser, else the prompt center's.
    FilePanels& panels() { return panels_; }
    // The consent actions of the detail pane, which the tray's consent rows run too.
    MeetingConsentActions& consent();
    void copyText(const std::string& text) override;
    // The detail pane's attachments (read through the one material indexer, opened by the
    // desktop) and the exports of its meeting menu.
    Task<MaterialText> extract(std::filesystem::path file) override;
    bool openFile(const std::filesystem::path& file) override;
    void exportMarkdown(const Meeting& meeting) override;
    void exportFile(const Meeting& meeting, MeetingExportFormat format) override;
    void exportConfirmedNotes(const Meeting& meeting) override;
    // The app model's ask model, for the ask window's face.
    LibraryAskModel& libraryAsk() override;
    // The window's and the detail pane's hooks, and the window's sheets, that these parts leave
    // unset or as stand-ins, each with the area it waits for.
    NotBuiltList notBuilt() const;

private:
    void makeAsk(AppServices& services, const Platform& platform);
    void makePeople(AppServices& services, const Platform& platform);
    void makeStoryChapters(AppServices& services, const Platform& platform);
    void makeFollowUps(AppServices& services, const Platform& platform);
    void makePreparation(AppServices& services, const Platform& platform);

    // Members in construction order; they go in reverse, the window before what it calls.
    MainWindowState state_;
    FilePanels panels_;
    Desktop& desktop_;
    std::unique_ptr<LocalMaterialIndexer> indexer_;
    std::unique_ptr<ClipExport> clips_;
    // What the ask model's written answers go through.
    WrittenLibraryAnswer writtenAnswers_;
    std::unique_ptr<PDFExportWriter> pdfWriter_;
    std::unique_ptr<MeetingExportCommands> fileExports_;
    std::unique_ptr<MeetingDetailParts> parts_;
    std::unique_ptr<LibraryWindow> library_;
    std::unique_ptr<MarkdownExportCommands> markdown_;
    // Watches the library window's first-run record: goes first.
    std::unique_ptr<DetailFacades> facades_;
    // The saved actions' editor, over the person's actions made on first use, and the ask window.
    std::unique_ptr<SavedActionsEditor> actionsEditor_;
    std::unique_ptr<LibraryAskFacade> ask_;
    std::unique_ptr<ImportCenterFacade> imports_;
    std::unique_ptr<GranolaImport> granola_;
    std::unique_ptr<GranolaImportFacade> granolaFace_;
    std::unique_ptr<SpeakerRosterActions> speakerActions_;
    std::unique_ptr<SpeakersPanelFacade> speakersPanel_;
    std::unique_ptr<SpeakerReviewEditing> speakerEditing_;
    std::unique_ptr<SpeakerReviewWindowsFacade> speakerReviews_;
    std::unique_ptr<PersonPage> personPage_;
    std::unique_ptr<PeopleFacade> people_;
    std::unique_ptr<ProjectHistorySheet> projectHistorySheet_;
    std::unique_ptr<ProjectHistoryFacade> projectHistory_;
    std::unique_ptr<StoryChapterPackage> chapterPackage_;
    std::unique_ptr<StoryChaptersSheet> chapters_;
    std::unique_ptr<StoryChaptersFacade> chaptersFace_;
    Subscription chaptersShown_;
    std::unique_ptr<FollowUpsParts> followUps_;
    std::unique_ptr<MeetingPreparation> preparation_;
    std::unique_ptr<MeetingPreparationFacade> preparationFace_;
    MeetingStore& store_;
    AppModel& model_;
    // What the detail pane was given without: known once it is made.
    NotBuiltList detailNotBuilt_;
};

}  // namespace nolt
