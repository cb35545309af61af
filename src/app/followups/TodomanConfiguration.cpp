#include "app/followups/TodomanConfiguration.h"

#include <string>

#include "platform/calendar/ConfiguredVdirFolder.h"

namespace nolt::TodomanConfiguration {

std::optional<std::filesystem::path> taskFolder(std::string_view configuration, const std::filesystem::path& home) {
    std::optional<std::string> path;
    while (!configuration.empty()) {
        const std::size_t end = configuration.find('\n');
        const std::string_view line = configuration.substr(0, end);
        configuration = end == std::string_view::npos ? std::string_view() : configuration.substr(end + 1);
        // Python: only an assignment at the start of a line sets the setting, the last one wins.
        const std::optional<std::string_view> setting = ConfiguredVdirFolder::setting(line, "path");
        if (!setting || line.starts_with(" ") || line.starts_with("\t")) continue;
        // Only a text literal names a folder; an expression is not evaluated.
        std::string text = ConfiguredVdirFolder::unquoted(*setting);
        path = text.size() + 2 == setting->size() ? std::optional(std::move(text)) : std::nullopt;
    }
    if (!path) return std::nullopt;
    return ConfiguredVdirFolder::offered(std::span(&*path, 1), home);
}

std::optional<std::filesystem::path> taskFolder(FileSystem& files, const std::filesystem::path& configFolder,
                                                const std::filesystem::path& home) {
    const auto text =
        files.readFile(configFolder / "todoman" / "config.py", ConfiguredVdirFolder::maxConfigurationBytes);
    if (!text) return std::nullopt;
    return taskFolder(*text, home);
}

}  // namespace nolt::TodomanConfiguration
