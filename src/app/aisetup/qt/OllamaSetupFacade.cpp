#include "app/aisetup/qt/OllamaSetupFacade.h"

#include "app/base/qt/QtString.h"

#include <filesystem>
#include <optional>

namespace nolt {

OllamaSetupFacade::OllamaSetupFacade(MainLoop& loop, OllamaClient& client, const OllamaWriterRuntime& runtime,
                                     Desktop& desktop, SettingsDraftEdit& draft, QObject* parent)
    : QObject(parent), loop_(loop), client_(client), runtime_(runtime), desktop_(desktop), draft_(draft) {}

OllamaSetupFacade::~OllamaSetupFacade() {
    subscriptions_.clear();
    section_.reset();
}

const OllamaSetupSection::State& OllamaSetupFacade::state() const {
    static const OllamaSetupSection::State closedState;
    return section_ ? section_->state.get() : closedState;
}

QString OllamaSetupFacade::serviceLine() const { return qtString(state().serviceLine()); }

QString OllamaSetupFacade::installedLine() const {
    if (running()) return {};
    const std::optional<std::filesystem::path> program = runtime_.applicationURL();
    if (!program) return QStringLiteral("Install Ollama with the official instructions, then recheck.");
    return QStringLiteral(
               "Installed at %1. Start its service (ollama serve, or your system's Ollama service), then recheck.")
        .arg(QString::fromStdString(program->string()));
}

QString OllamaSetupFacade::addressCaption() const {
    const QString address = QString::fromStdString(client_.baseURL()).remove(QStringLiteral("http://"));
    return QStringLiteral(
               "Nolt never downloads or runs an installer itself: install Ollama the way its official page "
               "describes for Linux. Nolt connects only to %1.")
        .arg(address);
}

QString OllamaSetupFacade::transcriptionCaption() const {
    return qtString(
        "Audio transcription is experimental. Run the sample transcription in Settings before using it for meetings. "
        "whisper.cpp remains the recommended local speech engine. Ollama passages are timed in " +
        std::to_string(OllamaClient::kPieceSeconds) + "-second blocks, not word by word.");
}

QString OllamaSetupFacade::pullStatus() const { return QString::fromStdString(state().pullStatus); }

double OllamaSetupFacade::pullFraction() const { return state().pullFraction.value_or(-1); }

QString OllamaSetupFacade::downloadedModels() const {
    const std::optional<std::string> line = state().downloadedModelsLine();
    return line ? QString::fromStdString(*line) : QString();
}

QString OllamaSetupFacade::notice() const {
    const std::optional<std::string>& notice = state().notice;
    return notice ? QString::fromStdString(*notice) : QString();
}

QString OllamaSetupFacade::issue() const {
    const std::optional<std::string>& issue = state().issue;
    return issue ? QString::fromStdString(*issue) : QString();
}

void OllamaSetupFacade::shown() {
    closed();
    section_ = std::make_unique<OllamaSetupSection>(loop_, client_);
    subscriptions_ += section_->state.observe([this] { emit changed(); });
    section_->refresh();
    emit changed();
}

void OllamaSetupFacade::closed() {
    if (!section_) return;
    subscriptions_.clear();
    section_.reset();
    emit changed();
}

void OllamaSetupFacade::recheck() {
    if (canRecheck()) section_->refresh();
}

void OllamaSetupFacade::downloadModel() {
    if (canDownload()) section_->downloadModel();
}

void OllamaSetupFacade::cancelDownload() {
    if (section_) section_->cancelDownload();
}

void OllamaSetupFacade::openDownloadPage() {
    // The page opens only when the person clicks its link; whether the browser could be started
    // is not reported.
    (void)desktop_.open(OllamaSetupSection::kDownloadPage);
}

void OllamaSetupFacade::useForNotes() {
    if (!canChoose()) return;
    draft_.edit(&OllamaSetupSection::useForNotes);
    section_->chose(OllamaSetupSection::Use::notes);
}

void OllamaSetupFacade::useForTranscription() {
    if (!canChoose()) return;
    draft_.edit(&OllamaSetupSection::useForTranscription);
    section_->chose(OllamaSetupSection::Use::transcription);
}

}  // namespace nolt
