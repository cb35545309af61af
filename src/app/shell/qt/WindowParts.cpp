#include "app/shell/qt/WindowParts.h"

#include <QUrl>

#include <string>
#include <utility>

#include "app/detail/LocalMaterialIndexer.h"
#include "app/detail/MeetingDetailParts.h"
#include "app/detail/qt/DetailFacades.h"
#include "app/library/DemoMeeting.h"
#include "app/library/qt/LibraryWindow.h"
#include "app/shell/AppServices.h"
#include "core/storage/SystemServices.h"
#include "core/text/Locales.h"
#include "platform/desktop/qt/LinuxDesktop.h"

namespace nolt {

// This program cannot cut a clip out of a recording yet: the export says so after the panel.
class WindowParts::NoClipExport final : public ClipExporter {
public:
    static constexpr std::string_view unavailable = "Exporting clips isn't available in this version of Nolt yet.";

    std::string suggestedFileName(std::string_view title, double) const override { return std::string(title) + ".m4a"; }
    Task<std::expected<void, std::string>> exportClip(std::filesystem::path, double, double, double,
                                                      std::filesystem::path) override {
        co_return std::unexpected(std::string(unavailable));
    }
};

namespace {

Task<MeetingFiles::MaterialText> extractWith(LocalMaterialIndexer& indexer, std::filesystem::path file) {
    MeetingMaterialText::Extraction read = co_await indexer.extract(std::move(file));
    co_return MeetingFiles::MaterialText{.text = std::move(read.text), .note = std::move(read.note)};
}

Task<std::vector<std::filesystem::path>> chooseOne(FilePanels& panels, FilePanelRequest request) {
    const std::optional<std::filesystem::path> chosen = co_await panels.choose(std::move(request));
    std::vector<std::filesystem::path> files;
    if (chosen) files.push_back(*chosen);
    co_return files;
}

}  // namespace

WindowParts::WindowParts(AppServices& services, Platform platform)
    : panels_(platform.prompts),
      desktop_(std::make_unique<LinuxDesktop>(platform.trash)),
      indexer_(std::make_unique<LocalMaterialIndexer>(SystemServices::files())),
      clips_(std::make_unique<NoClipExport>()) {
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
        .chooseFiles = [this](FilePanelRequest request) { return chooseOne(panels_, std::move(request)); },
        .extract = [this](std::filesystem::path file) { return extractWith(*indexer_, std::move(file)); },
        .openFile =
            [this](const std::filesystem::path& file) {
                return desktop_->open(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString().toStdString());
            },
        .copyText = [this](std::string text) { desktop_->copyText(text); },
        .alert = {}});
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

}  // namespace nolt
