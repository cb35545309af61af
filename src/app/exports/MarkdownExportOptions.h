// What a Markdown export includes: copies of the recordings and attachments beside each note,
// the transcript section, the person's own name for the speaker roster and the library's
// folder names. Only the three switches are stored (the folder panel remembers them as compact
// JSON with exactly the keys "includeAudio", "includeAttachments" and "includeTranscript");
// the name and folder names are filled by the caller for each export. Plain value; any thread.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/UUID.h"

namespace nolt {

struct MarkdownExportOptions {
    bool includeAudio = true;
    bool includeAttachments = true;
    bool includeTranscript = true;
    std::optional<std::string> yourName;
    std::map<UUID, std::string> folderNames;

    // The stored form of the three switches.
    std::string storedJSON() const;
    // Nothing unless the text is a JSON object with all three keys as Booleans.
    static std::optional<MarkdownExportOptions> fromStoredJSON(std::string_view text);

    bool operator==(const MarkdownExportOptions&) const = default;
};

}  // namespace nolt
