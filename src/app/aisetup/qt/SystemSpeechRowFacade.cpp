/*
 * Joins two sources for one row: the settings decide whether it shows, and the shared speech model
 * supplies its sentence, notice and warning. Nothing is cached here, so each getter reads the
 * current value, and a change in either source emits the same signal.
 */
#include "app/aisetup/qt/SystemSpeechRowFacade.h"

#include "app/speech/SystemSpeechModel.h"
#include "app/store/MeetingStore.h"

namespace nolt {

SystemSpeechRowFacade::SystemSpeechRowFacade(MeetingStore& store, SystemSpeechModel& model, QObject* parent)
    : QObject(parent), store_(store), model_(model) {
    auto changed = [this] { emit this->changed(); };
    subscriptions_ += store_.settings().observe(changed);
    subscriptions_ += model_.state.observe(changed);
    subscriptions_ += model_.notice.observe(changed);
}

bool SystemSpeechRowFacade::shown() const {
    return store_.settings().get().device.transcription.provider() == AIProvider::systemSpeechAnalyzer;
}

QString SystemSpeechRowFacade::message() const { return QString::fromStdString(model_.state.get().message()); }

QString SystemSpeechRowFacade::notice() const {
    const std::optional<std::string>& notice = model_.notice.get();
    return notice ? QString::fromStdString(*notice) : QString();
}

// Kinds not listed here count as no problem, so a new failing kind must be added to this test to
// get the warning symbol.
bool SystemSpeechRowFacade::warning() const {
    using Kind = SystemSpeechModelState::Kind;
    const Kind kind = model_.state.get().kind;
    return kind == Kind::unsupported || kind == Kind::unavailable || kind == Kind::failed;
}

void SystemSpeechRowFacade::appeared() {
    // Cleared before the refresh, so that a notice the refresh sets is not wiped.
    model_.notice.set(std::nullopt);
    model_.refresh(store_.settings().get().transcriptionLanguage().storageValue());
}

}  // namespace nolt
