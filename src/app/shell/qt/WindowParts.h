// The library window and the meeting detail pane of the running app, made over its services
// after them and destroyed before them: the window's state, the file panels (the desktop's
// chooser, else the prompt center's), the one material indexer, the exports, the pane's
// operations (MeetingDetailParts) and facades, and the library window (App.library, App.home)
// with the demo recording beside the program and the crash prompt of the diagnostics center;
// then the parts of the areas whose views the window shows, each made by its area: the ask
// window, the import center (whose watched folder starts being polled with the window), the
// speakers, the people, the story chapters, the follow-ups and the meeting preparation.
// Making them reads nothing of the library: the store loads on the pool and the window shows
// its meetings as they arrive.
//
// Threads: the main thread. The services and everything in Platform must outlive the parts.
#pragma once

#include <memory>
#include <string>

#include "app/base/FilePanels.h"
#include "app/base/NotBuiltList.h"
#include "app/base/qt/AppRoot.h"
#include "app/detail/MeetingExports.h"
#include "app/exports/MeetingExportFormat.h"
#include "app/library/FeedbackOpener.h"
#include "app/pipeline/FileOpener.h"
#include "app/pipeline/MaterialReader.h"
#include "app/shell/WindowCommands.h"
#include "app/library/MainWindowState.h"

namespace nolt {

class AppServices;
class ClipExport;
class Defaults;
class Desktop;
class DetailFacades;
class DiagnosticsCenter;
class FileChooser;
class FileSystem;
class FollowUpsParts;
class ImportCenterParts;
class PDFExportWriter;
class LibraryAskParts;
class LibraryWindow;
class LocalMaterialIndexer;
class MarkdownExportCommands;
class MeetingExportCommands;
class MainLoop;
class MeetingConsentActions;
class MeetingDetailParts;
class MeetingPreparationParts;
class MeetingStore;
class PeopleParts;
class SpeakersParts;
class StoryChaptersParts;
class Trash;

class WindowParts final : public WindowCommands, public MaterialReader, public FileOpener, public MeetingExports {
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
    // The parts of the areas whose views the window shows: the ask window (App.ask), the import
    // center and the Granola sheet (App.imports, App.granola), the speakers section and review
    // windows (App.speakers, App.speakerReviews), the People page and the project history
    // (App.people, App.projectHistory), the "Story chapters" sheet (App.storyChapters), the
    // follow-ups (App.reviewedFollowUps, App.followUpDraft) and the "Prepare for <meeting>" sheet
    // (App.preparation).
    LibraryAskParts& ask() { return *ask_; }
    ImportCenterParts& imports() { return *imports_; }
    SpeakersParts& speakers() { return *speakers_; }
    PeopleParts& people() { return *people_; }
    StoryChaptersParts& storyChapters() { return *storyChapters_; }
    FollowUpsParts& followUps() { return *followUps_; }
    MeetingPreparationParts& preparation() { return *preparation_; }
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
    // The window's and the detail pane's hooks, and the window's sheets, that these parts leave
    // unset or as stand-ins, each with the area it waits for.
    NotBuiltList notBuilt() const;

private:
    void makeAreaParts(AppServices& services, const Platform& platform);

    // Members in construction order; they go in reverse, the window before what it calls.
    MainWindowState state_;
    FilePanels panels_;
    Desktop& desktop_;
    std::unique_ptr<LocalMaterialIndexer> indexer_;
    std::unique_ptr<ClipExport> clips_;
    std::unique_ptr<PDFExportWriter> pdfWriter_;
    std::unique_ptr<MeetingExportCommands> fileExports_;
    std::unique_ptr<MeetingDetailParts> parts_;
    std::unique_ptr<LibraryWindow> library_;
    std::unique_ptr<MarkdownExportCommands> markdown_;
    // Watches the library window's first-run record: goes first.
    std::unique_ptr<DetailFacades> facades_;
    std::unique_ptr<LibraryAskParts> ask_;
    std::unique_ptr<ImportCenterParts> imports_;
    std::unique_ptr<SpeakersParts> speakers_;
    std::unique_ptr<PeopleParts> people_;
    std::unique_ptr<StoryChaptersParts> storyChapters_;
    std::unique_ptr<FollowUpsParts> followUps_;
    std::unique_ptr<MeetingPreparationParts> preparation_;
    MeetingStore& store_;
    // What the detail pane was given without: known once it is made.
    NotBuiltList detailNotBuilt_;
};

}  // namespace nolt
