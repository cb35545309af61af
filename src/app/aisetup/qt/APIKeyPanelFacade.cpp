#include "app/aisetup/qt/APIKeyPanelFacade.h"

#include "app/base/qt/QtString.h"
#include "app/ai/APIKeyProviderInfo.h"
#include "app/ai/TranscriptionUpload.h"
#include "app/aisetup/AISetupModel.h"
#include "core/text/ByteCountText.h"
#include "platform/desktop/Desktop.h"

namespace nolt {

namespace {

using Kind = APIKeyState::Kind;

}  // namespace

APIKeyPanelFacade::APIKeyPanelFacade(AISetupModel& model, Desktop& desktop, QObject* parent)
    : QObject(parent), model_(model), desktop_(desktop) {
    auto changed = [this] { emit this->changed(); };
    subscriptions_ += model_.keyText.observe(changed);
    subscriptions_ += model_.keyStates.observe(changed);
    subscriptions_ += model_.keyError.observe(changed);
    subscriptions_ += model_.store().settings().observe(changed);
}

QStringList APIKeyPanelFacade::providers() const {
    QStringList names;
    for (const APIKeyProviderInfo& entry : APIKeyProviderInfo::all()) names.push_back(qtString(entry.provider.id()));
    return names;
}

void APIKeyPanelFacade::setProviderIndex(int index) {
    if (index < 0 || index >= static_cast<int>(APIKeyProviderInfo::all().size()) || index == index_) return;
    index_ = index;
    emit changed();
}

AIProvider APIKeyPanelFacade::provider() const { return info().provider; }
APIKeyProviderInfo APIKeyPanelFacade::info() const {
    return APIKeyProviderInfo::all()[static_cast<std::size_t>(index_)];
}
APIKeyState APIKeyPanelFacade::state() const { return model_.keyState(provider()); }
QString APIKeyPanelFacade::providerText() const { return qtString(provider().id()); }

QString APIKeyPanelFacade::fieldText() const { return QString::fromStdString(model_.typedKey(provider())); }
QString APIKeyPanelFacade::fieldLabel() const { return providerText() + QStringLiteral(" API key"); }

QString APIKeyPanelFacade::fieldPrompt() const {
    if (state().kind == Kind::saved) return QStringLiteral("Saved. Paste a new key to replace it");
    return QStringLiteral("Paste your ") + providerText() + QStringLiteral(" key (") +
           qtString(info().keyHint).toLower() + QStringLiteral(")");
}

QString APIKeyPanelFacade::stateSymbol() const {
    switch (state().kind) {
        case Kind::empty:
        case Kind::unchecked: return QStringLiteral("key");
        case Kind::checking: return QStringLiteral("progress");
        case Kind::valid:
        case Kind::rateLimited:
        case Kind::saved: return QStringLiteral("good");
        default: return QStringLiteral("caution");
    }
}

QString APIKeyPanelFacade::stateMessage() const { return QString::fromStdString(state().message()); }
bool APIKeyPanelFacade::stateGood() const { return stateSymbol() == QStringLiteral("good"); }

QString APIKeyPanelFacade::checkTitle() const {
    return state().kind == Kind::checking ? QStringLiteral("Checking…") : QStringLiteral("Check key");
}

bool APIKeyPanelFacade::checkEnabled() const {
    const Kind kind = state().kind;
    if (kind == Kind::checking) return false;
    return !(kind == Kind::empty && model_.typedKey(provider()).empty());
}

bool APIKeyPanelFacade::saveAnywayShown() const {
    const Kind kind = state().kind;
    return kind == Kind::networkError || kind == Kind::providerError || kind == Kind::timedOut;
}

bool APIKeyPanelFacade::removeShown() const { return keyUsable(); }

QString APIKeyPanelFacade::formatWarning() const {
    const std::optional<std::string> warning = APIKeyValidator::formatWarning(model_.typedKey(provider()), provider());
    return warning ? QString::fromStdString(*warning) : QString();
}

QString APIKeyPanelFacade::keyError() const {
    return model_.keyError.get() ? QString::fromStdString(*model_.keyError.get()) : QString();
}

QString APIKeyPanelFacade::endpointNote() const {
    const std::optional<std::string> variable = model_.endpoints().movedBy(provider());
    if (!variable) return {};
    return QStringLiteral("Keys and notes for ") + providerText() + QStringLiteral(" go to ") +
           QString::fromStdString(model_.endpoints().base(provider()).value_or("")) + QStringLiteral(", as ") +
           QString::fromStdString(*variable) + QStringLiteral(" on this computer says.");
}

QString APIKeyPanelFacade::keyPageTitle() const { return QStringLiteral("Get an API key from ") + providerText(); }

bool APIKeyPanelFacade::inUse() const {
    return model_.store().settings().get().device.writing.provider() == provider();
}

QString APIKeyPanelFacade::notesModelLine() const {
    const std::string model =
        inUse() ? model_.store().settings().get().device.writing.model : std::string(info().defaultModel);
    return QStringLiteral("Notes model: ") + QString::fromStdString(model);
}

QString APIKeyPanelFacade::why() const { return qtString(info().why); }
QString APIKeyPanelFacade::useTitle() const {
    return QStringLiteral("Use ") + providerText() + QStringLiteral(" for notes");
}

bool APIKeyPanelFacade::keyUsable() const {
    const Kind kind = state().kind;
    return kind == Kind::valid || kind == Kind::rateLimited || kind == Kind::saved;
}

QString APIKeyPanelFacade::modelID() const {
    return QString::fromStdString(model_.store().settings().get().device.writing.model);
}
double APIKeyPanelFacade::inputPrice() const {
    return model_.store().settings().get().device.writingPrice.inputPerMillion;
}
double APIKeyPanelFacade::outputPrice() const {
    return model_.store().settings().get().device.writingPrice.outputPerMillion;
}

bool APIKeyPanelFacade::transcriptionShown() const { return info().transcriptionModel.has_value(); }

bool APIKeyPanelFacade::transcribesNow() const {
    return model_.store().settings().get().device.transcription.provider() == provider();
}

QString APIKeyPanelFacade::transcriptionDetail() const {
    if (transcribesNow())
        return QStringLiteral("Audio is uploaded to ") + providerText() + QStringLiteral(" for transcription.");
    return QStringLiteral("Transcription stays on this computer unless you choose otherwise.");
}

QString APIKeyPanelFacade::transcribeTitle() const {
    if (transcribesNow()) return QStringLiteral("Transcribe on this computer instead");
    return QStringLiteral("Transcribe with ") + providerText() + QStringLiteral("…");
}

QString APIKeyPanelFacade::uploadTitle() const {
    return QStringLiteral("Upload meeting audio to ") + providerText() + QStringLiteral("?");
}

QString APIKeyPanelFacade::uploadMessage() const {
    const std::string limit = ByteCountText::file(static_cast<std::int64_t>(TranscriptionUpload::kRefusedBytes));
    return QStringLiteral("Your recordings will be uploaded to ") + providerText() +
           qtString(" for transcription, and billed to your key. Files over " + limit +
                    " can't be sent. whisper.cpp on this computer is free and keeps audio here.");
}

QString APIKeyPanelFacade::uploadConfirm() const { return QStringLiteral("Upload audio to ") + providerText(); }

void APIKeyPanelFacade::shown() {
    model_.run(model_.loadSavedKeys());
    const AIProvider writing = model_.store().settings().get().device.writing.provider();
    const auto entries = APIKeyProviderInfo::all();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        if (entries[index].provider == writing) index_ = static_cast<int>(index);
    }
    budgetText_ = QString::fromStdString(model_.budgetText());
    emit changed();
}

void APIKeyPanelFacade::edit(const QString& typed) { model_.editKey(provider(), typed.toStdString()); }
void APIKeyPanelFacade::check() { model_.run(model_.checkKey(provider())); }
void APIKeyPanelFacade::saveAnyway() { model_.run(model_.saveKey(provider(), std::nullopt)); }
void APIKeyPanelFacade::remove() { model_.run(model_.removeKey(provider())); }
void APIKeyPanelFacade::openKeyPage() { (void)desktop_.open(info().keyPage); }
void APIKeyPanelFacade::useForNotes() { model_.useKeyProvider(info(), std::nullopt); }
void APIKeyPanelFacade::setModelID(const QString& model) { model_.setWritingModel(model.toStdString()); }
void APIKeyPanelFacade::setPrices(double inputPerMillion, double outputPerMillion) {
    model_.setWritingPrices(inputPerMillion, outputPerMillion);
}
void APIKeyPanelFacade::transcribeWithProvider() { model_.useKeyTranscription(info()); }
void APIKeyPanelFacade::transcribeOnThisComputer() { model_.transcribeOnThisComputer(); }

void APIKeyPanelFacade::saveBudget(const QString& typed) {
    budgetText_ = QString::fromStdString(model_.saveBudget(typed.toStdString()));
    emit changed();
}

}  // namespace nolt
