// The library's disclosure preferences (whether to remind the person to share a disclosure
// when a recording starts, and the disclosure message), kept in "consent-preferences.json" at
// the top of the library folder. Loaded once at creation (a missing or damaged file reads as
// the defaults and stays until the first change replaces it); every change that differs is
// written at once, pretty-printed with sorted keys and atomically. A failed write keeps the new
// value in memory and says so in saveError; the next successful write clears it.
//
// Threads: main thread; loading and saving are synchronous (the file is a few hundred bytes).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "core/files/FileSystem.h"
#include "core/retention/ConsentPreferences.h"

namespace nolt {

class ConsentPreferencesStore {
public:
    static constexpr std::string_view saveFailedPrefix = "Could not save disclosure settings: ";

    ConsentPreferencesStore(FileSystem& files, std::filesystem::path root);
    ConsentPreferencesStore(const ConsentPreferencesStore&) = delete;
    ConsentPreferencesStore& operator=(const ConsentPreferencesStore&) = delete;

    const Published<ConsentPreferences>& preferences() const { return preferences_; }
    const Published<std::optional<std::string>>& saveError() const { return saveError_; }
    // Stores and writes `value` when it differs from the current preferences.
    void set(ConsentPreferences value);
    void setRemindOnStart(bool remind);
    void setTemplate(std::string text);

    std::filesystem::path file() const { return root_ / ConsentPreferences::fileName; }

private:
    std::expected<void, FileError> save();

    FileSystem& files_;
    std::filesystem::path root_;
    Published<ConsentPreferences> preferences_;
    Published<std::optional<std::string>> saveError_;
};

}  // namespace nolt
