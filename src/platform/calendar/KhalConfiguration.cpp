/*
 * Walks the configuration line by line, collects the paths inside the [calendars] section and lets
 * ConfiguredVdirFolder pick one folder from them. The overload that takes a FileSystem only reads
 * the text and passes it on.
 */
#include "platform/calendar/KhalConfiguration.h"

#include <string>
#include <vector>

#include "core/text/Whitespace.h"
#include "platform/calendar/ConfiguredVdirFolder.h"

namespace nolt::KhalConfiguration {

std::optional<std::filesystem::path> calendarFolder(std::string_view configuration, const std::filesystem::path& home) {
    std::vector<std::string> paths;
    bool inCalendars = false;
    while (!configuration.empty()) {
        const std::size_t end = configuration.find('\n');
        const std::string_view line = Whitespace::trimmed(configuration.substr(0, end));
        // A last line without a newline is still read, and the emptied view then ends the loop.
        configuration = end == std::string_view::npos ? std::string_view() : configuration.substr(end + 1);
        // A top-level section starts with one bracket; a calendar of [calendars] is [[name]].
        if (line.starts_with("[") && !line.starts_with("[[")) {
            // Any other top-level section ends the collecting, while [[name]] lines leave it as it
            // is.
            inCalendars = line == "[calendars]";
            continue;
        }
        // A commented line such as "# path = x" has the key "# path" and does not match.
        const std::optional<std::string_view> path = ConfiguredVdirFolder::setting(line, "path");
        if (inCalendars && path) paths.push_back(ConfiguredVdirFolder::unquoted(*path));
    }
    return ConfiguredVdirFolder::offered(paths, home);
}

std::optional<std::filesystem::path> calendarFolder(FileSystem& files, const std::filesystem::path& configFolder,
                                                    const std::filesystem::path& home) {
    const auto text = files.readFile(configFolder / "khal" / "config", ConfiguredVdirFolder::maxConfigurationBytes);
    if (!text) return std::nullopt;
    return calendarFolder(*text, home);
}

}  // namespace nolt::KhalConfiguration
