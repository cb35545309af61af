// Defaults in an INI file through QSettings: "$XDG_CONFIG_HOME/Nolt/Nolt.conf" (or
// "~/.config/Nolt/Nolt.conf"), written atomically on every change, private (the file 0600, a
// folder it makes 0700) whatever the umask. INI keeps text only, so a
// value reads back as the type asked for: "true"/"false" as bool, a whole number as an
// integer, any number as a double, and anything as text. A stored value that Qt cannot decode
// (damaged by hand or by another program) reads as none, so its default holds, and is logged
// once by its key, never its value; later values are saved as usual.
//
// Main thread.
#pragma once

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "platform/defaults/Defaults.h"

class QSettings;

namespace nolt {

class SettingsDefaults final : public Defaults {
public:
    // The file in `folder`; by default the app's folder under the user's config home.
    explicit SettingsDefaults(const std::filesystem::path& folder = defaultFolder());
    ~SettingsDefaults() override;

    // "$XDG_CONFIG_HOME/Nolt" when that variable holds an absolute path, else "$HOME/.config/Nolt".
    static std::filesystem::path defaultFolder();

    void set(std::string_view key, Value value) override;
    void remove(std::string_view key) override;

    const std::filesystem::path& file() const { return file_; }

protected:
    std::optional<Value> read(std::string_view key, std::size_t kind) const override;

private:
    std::filesystem::path file_;
    std::unique_ptr<QSettings> settings_;
    // The keys whose stored value could not be read, each logged once.
    mutable std::set<std::string> unreadableKeys_;
};

}  // namespace nolt
