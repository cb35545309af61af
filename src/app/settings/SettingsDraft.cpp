#include "app/settings/SettingsDraft.h"

#include "app/settings/SettingsSave.h"
#include "app/store/MeetingStore.h"

namespace nolt {

namespace {

// The fields other screens save directly, which every publish copies into the draft.
struct StoreOwned {
    ModelChoice writing;
    ModelChoice transcription;
    TranscriptionLanguage language;
    PriceProfile writingPrice;
    std::optional<double> monthlyBudgetUSD;
    CallDetectionPreferences callDetection;

    static StoreOwned of(const AppSettings& settings) {
        return {settings.device.writing,      settings.device.transcription,    settings.transcriptionLanguage(),
                settings.device.writingPrice, settings.synced.monthlyBudgetUSD, settings.device.callDetection};
    }
    void applyTo(AppSettings& settings) const {
        settings.device.writing = writing;
        settings.device.transcription = transcription;
        // After the transcription choice: a system speech engine keeps its language there.
        settings.setTranscriptionLanguage(language);
        settings.device.writingPrice = writingPrice;
        settings.synced.monthlyBudgetUSD = monthlyBudgetUSD;
        settings.device.callDetection = callDetection;
    }
    bool operator==(const StoreOwned&) const = default;
};

std::string oneALine(const std::vector<std::string>& terms) {
    std::string text;
    for (const std::string& term : terms) {
        if (!text.empty()) text += '\n';
        text += term;
    }
    return text;
}

}  // namespace

SettingsDraft::SettingsDraft(MeetingStore& store) : store_(store) {
    load();
    subscriptions_ += store_.settings().observe([this] { copyBack(store_.settings().get()); });
    subscriptions_ += store_.loading().observe([this](bool loading) {
        if (!loading) takeLoaded();
    });
}

void SettingsDraft::load() {
    // A new showing of the window starts without the last showing's "Saved".
    saved_.set(false);
    saveError_.set(std::nullopt);
    draft_.set(store_.settings().get());
    vocabularyText_.set(oneALine(draft_.get().synced.vocabulary));
    loadedWhileLoading_.reset();
    if (store_.loading().get()) loadedWhileLoading_ = draft_.get();
}

void SettingsDraft::takeLoaded() {
    if (!loadedWhileLoading_) return;
    const AppSettings before = std::move(*loadedWhileLoading_);
    loadedWhileLoading_.reset();
    // The vocabulary as typed follows the loaded terms unless the person has typed in it.
    if (vocabularyText_.get() == oneALine(before.synced.vocabulary)) {
        vocabularyText_.set(oneALine(store_.settings().get().synced.vocabulary));
    }
    draft_.set(AppSettings::withChange(store_.settings().get(), before, draft_.get()));
}

void SettingsDraft::edit(const std::function<void(AppSettings&)>& change) {
    AppSettings changed = draft_.get();
    change(changed);
    draft_.set(std::move(changed));
}

void SettingsDraft::setVocabularyText(std::string text) { vocabularyText_.set(std::move(text)); }

void SettingsDraft::copyBack(const AppSettings& published) {
    const StoreOwned fresh = StoreOwned::of(published);
    // After this window's own save the fields are already the draft's: no copy of the whole draft.
    if (StoreOwned::of(draft_.get()) == fresh) return;
    edit([&](AppSettings& settings) { fresh.applyTo(settings); });
}

void SettingsDraft::save() {
    AppSettings prepared = draft_.get();
    const std::optional<std::string> refusal = SettingsSave::prepare(prepared, vocabularyText_.get());
    // What the checks cleaned up stays, so that a refused draft shows what was kept; a draft they
    // left as it was is not copied again.
    if (!(prepared == draft_.get())) draft_.set(prepared);
    if (refusal) {
        saved_.set(false);
        saveError_.set(*refusal);
        return;
    }
    store_.setSettings(std::move(prepared));
    if (const std::optional<std::string>& failed = store_.storageError().get()) {
        saved_.set(false);
        saveError_.set(*failed);
        return;
    }
    saved_.set(true);
}

bool SettingsDraft::canAddTemplate() const {
    return draft_.get().synced.noteTemplates.size() < NoteTemplate::maximumCount;
}

void SettingsDraft::addTemplate(NoteTemplate added) {
    if (!canAddTemplate()) return;
    edit([&](AppSettings& settings) { settings.synced.noteTemplates.push_back(std::move(added)); });
    saved_.set(false);
}

}  // namespace nolt
