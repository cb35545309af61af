#include "app/shell/qt/WindowParts.h"

#include <QUrl>

#include <string>
#include <utility>

#include "app/detail/LocalMaterialIndexer.h"
#include "app/detail/MeetingDetailParts.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/exports/ClipExport.h"
#include "app/library/DemoMeeting.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/shell/AppServices.h"
#include "core/storage/SystemServices.h"
#include "core/text/Locales.h"
#include "platform/desktop/qt/LinuxDesktop.h"
#include "platform/desktop/qt/PortalFileChooser.h"

namespace nolt {

namespace {

Task<MeetingFiles::MaterialText> extractWith(LocalMaterialIndexer& indexer, std::filesystem::path file) {
    MeetingMaterialText::Extraction read = co_await indexer.extract(std::move(file));
    co_return MeetingFiles::MaterialText{.text = std::move(read.text), .note = std::move(read.note)};
}

}  // namespace

WindowParts::WindowParts(AppServices& services, Platform platform)
    : fileChooser_(std::make_unique<PortalFileChooser>()),
      panels_(platform.prompts, *fileChooser_),
      desktop_(std::make_unique<LinuxDesktop>(platform.trash)),
      indexer_(std::make_unique<LocalMaterialIndexer>(SystemServices::files())),
      clips_(std::make_unique<ClipExport>(services.workers(), SystemServices::files())) {
    FileSystem& files = SystemServices::files();
    AppModel& model = services.model();
    parts_ = std::make_unique<MeetingDetailParts>(MeetingDetailParts::Services{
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
                return desktop_->open(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
            },
        .copyText = [this](std::string text) { desktop_->copyText(text); },
        .alert = {},
        .prompts = &platform.prompts});
    facades_ = std::make_unique<DetailFacades>(parts_->services(), files, Locales::current());
    library_ = std::make_unique<LibraryWindow>(
        LibraryWindow::Services{.loop = platform.loop,
                                .store = services.store(),
                                .model = model,
                                .state = state_,
                                .panels = panels_,
                                .files = files,
                                .recordingDefaults = platform.defaults,
                                .passageFocus = services.links().passageFocus,
                                .preparationEvent = services.links().preparationEvent,
                                .root = services.libraryFolder(),
                                .demoAudio = [&services] { return DemoMeeting::bundledAudio(services.programFolder()); },
                                .diagnostics = &platform.diagnostics},
        parts_->windowHooks());
}

WindowParts::~WindowParts() = default;

MeetingConsentActions& WindowParts::consent() { return parts_->consent; }

void WindowParts::copyText(const std::string& text) { desktop_->copyText(text); }

}  // namespace nolt
