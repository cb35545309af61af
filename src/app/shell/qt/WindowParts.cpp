#include "app/shell/qt/WindowParts.h"

#include <QUrl>

#include <string>
#include <utility>

#include "app/detail/LocalMaterialIndexer.h"
#include "app/detail/MeetingDetailParts.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/exports/ClipExport.h"
#include "app/onboarding/DemoMeeting.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/shell/AppServices.h"
#include "core/text/Locales.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

Task<MeetingFiles::MaterialText> extractWith(LocalMaterialIndexer& indexer, std::filesystem::path file) {
    MeetingMaterialText::Extraction read = co_await indexer.extract(std::move(file));
    co_return MeetingFiles::MaterialText{.text = std::move(read.text), .note = std::move(read.note)};
}

// The library window's hooks: saved audio and evidence from the detail parts, recordings
// imported through the import center.
MainWindow::Hooks windowHooks(MeetingDetailParts& parts, ImportCenter& imports) {
    MainWindow::Hooks hooks = parts.windowHooks();
    hooks.importAudio = [&imports](const std::filesystem::path& file, const UUID& meetingID) {
        imports.importAudio(file, meetingID);
    };
    hooks.chooseAndImport = [&imports] { imports.chooseAndImport(); };
    return hooks;
}

NotBuiltList detailPaneNotBuilt(const MeetingDetailServices& detail) {
    NotBuiltList list;
    list.hook("MeetingDetailServices.recordingGroups", detail.recordingGroups, "playback/ (42)");
    list.hook("MeetingDetailServices.displayTitle", detail.displayTitle, "recorder/ (33)");
    list.hook("MeetingDetailServices.hasDefaultTitle", detail.hasDefaultTitle, "recorder/ (33)");
    list.hook("MeetingDetailServices.copyRecap", detail.copyRecap, "exports/ (40)");
    list.hook("MeetingDetailServices.exportMarkdown", detail.exportMarkdown, "exports/ (40)");
    list.hook("MeetingDetailServices.markPassageIssue", detail.markPassageIssue, "speech/ (14)");
    list.hook("MeetingDetailServices.calendarEvents", detail.calendarEvents, "calendar/ (35)");
    return list;
}

// The subsystem whose view a window sheet waits for.
std::string_view sheetSubsystem(WindowSheet sheet) {
    switch (sheet) {
        case WindowSheet::comparison:
        case WindowSheet::claimReview:
        case WindowSheet::noteRewrite:
        case WindowSheet::meetingQuestions: return "review/ (21)";
        case WindowSheet::libraryAsk: return "ask/ (20)";
        case WindowSheet::followUpDraft:
        case WindowSheet::reviewedFollowUps: return "followups/ (41)";
        case WindowSheet::granolaImport: return "importcenter/ (29)";
        case WindowSheet::preparation: return "calendar/ (35)";
        case WindowSheet::passageRepair:
        case WindowSheet::termNote: return "speech/ (14)";
        case WindowSheet::storyChapters: return "playback/ (42)";
        case WindowSheet::attachmentDetails: return "detail/ (13)";
        case WindowSheet::recordingSetup: return "onboarding/ (43)";
        case WindowSheet::projectHistory: return "people/ (24)";
        case WindowSheet::recordingRecovery: return "guards/ (37)";
    }
    return "";
}

}  // namespace

WindowParts::WindowParts(AppServices& services, Platform platform)
    : state_(platform.loop.clock(), platform.files),
      panels_(platform.prompts, platform.chooser),
      desktop_(platform.desktop),
      indexer_(std::make_unique<LocalMaterialIndexer>(platform.files)),
      clips_(std::make_unique<ClipExport>(services.workers(), platform.files)) {
    FileSystem& files = platform.files;
    AppModel& model = services.model();
    MeetingDetailParts::Services partsServices{
        .loop = platform.loop,
        .workers = services.workers(),
        .store = services.store(),
        .model = model,
        .window = state_,
        .files = files,
        .playback = services.playback(),
        .clips = *clips_,
        .briefs = services.links(),
        .choose = [this](FilePanelRequest request) { return panels_.choose(std::move(request)); },
        .chooseFiles = [this](FilePanelRequest request) { return panels_.chooseFiles(std::move(request)); },
        .extract = [this](std::filesystem::path file) { return extractWith(*indexer_, std::move(file)); },
        .openFile =
            [this](const std::filesystem::path& file) {
                return desktop_.open(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
            },
        .copyText = [this](std::string text) { desktop_.copyText(text); },
        .alert = {},
        .prompts = &platform.prompts};
    if (!partsServices.consentRemoval) {
        detailNotBuilt_.add(NotBuiltList::Kind::service, "MeetingDetailParts.consentRemoval", "guards/ (37)");
    }
    parts_ = std::make_unique<MeetingDetailParts>(std::move(partsServices));
    MeetingDetailServices detail = parts_->services();
    detailNotBuilt_.append(detailPaneNotBuilt(detail));
    library_ = std::make_unique<LibraryWindow>(
        LibraryWindow::Services{.loop = platform.loop,
                                .store = services.store(),
                                .model = model,
                                .nudges = services.nudges(),
                                .state = state_,
                                .panels = panels_,
                                .files = files,
                                .recordingDefaults = platform.defaults,
                                .passageFocus = services.links().passageFocus,
                                .preparationEvent = services.links().preparationEvent,
                                .root = services.libraryFolder(),
                                .demoAudio = [&services, &files] { return DemoMeeting::bundledAudio(files, services.programFolder()); },
                                .diagnostics = &platform.diagnostics},
        windowHooks(*parts_, services.imports()));
    detail.onboarding = &library_->onboarding;
    detail.liveTranscript = &services.liveTranscript();
    detail.liveSpeakers = &services.liveSpeakers();
    facades_ = std::make_unique<DetailFacades>(detail, files, Locales::current());
}

WindowParts::~WindowParts() = default;

MeetingConsentActions& WindowParts::consent() { return parts_->consent; }

void WindowParts::copyText(const std::string& text) { desktop_.copyText(text); }

NotBuiltList WindowParts::notBuilt() const {
    NotBuiltList list = detailNotBuilt_;
    const MainWindow::Hooks& hooks = library_->window.hooks();
    list.hook("MainWindow.importAudio", hooks.importAudio, "audioimport/ (28)");
    list.hook("MainWindow.chooseAndImport", hooks.chooseAndImport, "importcenter/ (29)");
    list.hook("MainWindow.forgetPlayedPassages", hooks.forgetPlayedPassages, "playback/ (42)");
    list.hook("MainWindow.meetingDeleted", hooks.meetingDeleted, "onboarding/ (43)");
    list.hook("MainWindow.sendCrashReport", hooks.sendCrashReport, "feedback/ (46)");
    list.hook("MainWindow.playedPassages", hooks.playedPassages, "playback/ (42)");
    list.hook("MainWindow.playingPassage", hooks.playingPassage, "playback/ (42)");
    list.hook("MainWindow.hasSavedAudio", hooks.hasSavedAudio, "playback/ (42)");
    list.hook("MainWindow.play", hooks.play, "playback/ (42)");
    list.hook("MainWindow.observePlayback", hooks.observePlayback, "playback/ (42)");
    list.hook("MainWindow.confirmEvidence", hooks.confirmEvidence, "review/ (21)");
    list.hook("MainWindow.removeEvidence", hooks.removeEvidence, "review/ (21)");
    list.hook("MainWindow.exportClip", hooks.exportClip, "exports/ (40)");
    for (WindowSheet sheet : WindowSheets::all) {
        if (!WindowSheets::hasOwnView(sheet)) list.add(NotBuiltList::Kind::sheet, WindowSheets::name(sheet), sheetSubsystem(sheet));
    }
    return list;
}

}  // namespace nolt
