// The Settings window's working copy of the app's settings: loaded from the meeting store each
// time the window is shown, edited by the tabs, and stored only by save(). While it lives, every
// settings value the store publishes (the window's own save included) copies into it the fields
// that other screens save directly: the writing and transcription choices, the transcription
// language, the writing price, the monthly budget and the call-detection switches; every other
// field keeps its unsaved edits. A draft loaded while the store still reads the library takes the
// loaded settings once they are in, under the edits made meanwhile, so that a save never writes
// the defaults shown during the load over stored settings.
//
// save() runs SettingsSave's checks, then the store's write. A refusal, or a write the store
// reports as failed (its storage error), shows its sentence in saveError and hides "Saved".
// Main thread; the store must outlive the draft.
#pragma once

#include "app/aisetup/SettingsDraftEdit.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/store/AppSettings.h"
#include "core/model/NoteTemplate.h"

#include <functional>
#include <optional>
#include <string>

namespace nolt {

class MeetingStore;

class SettingsDraft final : public SettingsDraftEdit {
public:
    explicit SettingsDraft(MeetingStore& store);
    SettingsDraft(const SettingsDraft&) = delete;
    SettingsDraft& operator=(const SettingsDraft&) = delete;

    const Published<AppSettings>& draft() const { return draft_; }
    // The personal vocabulary as typed, one term per line.
    const Published<std::string>& vocabularyText() const { return vocabularyText_; }
    // True after a successful save, until a refusal or an added template.
    const Published<bool>& saved() const { return saved_; }
    // The sentence of the last refused or failed save, shown under "Could not save settings".
    const Published<std::optional<std::string>>& saveError() const { return saveError_; }

    // The window is shown: the draft becomes the store's settings, the vocabulary text their
    // terms one a line, and "Saved" is hidden. Unsaved edits are dropped.
    void load();
    void edit(const std::function<void(AppSettings&)>& change) override;
    void setVocabularyText(std::string text);
    void save();
    void clearSaveError() { saveError_.set(std::nullopt); }

    // Fewer than NoteTemplate::maximumCount templates in the draft.
    bool canAddTemplate() const;
    // Appends `added` and hides "Saved"; nothing at the limit. Stored by the next save.
    void addTemplate(NoteTemplate added);

private:
    void copyBack(const AppSettings& published);
    void takeLoaded();

    MeetingStore& store_;
    Published<AppSettings> draft_;
    Published<std::string> vocabularyText_;
    Published<bool> saved_{false};
    Published<std::optional<std::string>> saveError_;
    // The store's settings this draft was loaded from while the library still loaded.
    std::optional<AppSettings> loadedWhileLoading_;
    Subscriptions subscriptions_;
};

}  // namespace nolt
