// What a Markdown export did: for one meeting the note written (created, updated, already up
// to date, or a new copy beside a note the person edited) with its warnings; for the whole
// library every result, the titles skipped while recording and the failures
// ("<title>: <reason>"). The error of one meeting's export carries its complete sentence.
// Plain values; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/base/UUID.h"

namespace nolt {

struct MarkdownExportResult {
    enum class Outcome { created, updated, unchanged, keptEditedCopy };

    UUID meetingID;
    std::string title;
    std::filesystem::path file;
    Outcome outcome = Outcome::created;
    // The note the person edited, left as it was (keptEditedCopy only).
    std::filesystem::path edited;
    std::vector<std::string> warnings;

    bool operator==(const MarkdownExportResult&) const = default;
};

struct MarkdownExportSummary {
    std::vector<MarkdownExportResult> results;
    std::vector<std::string> skipped;
    std::vector<std::string> failures;
};

struct MarkdownExportError {
    static constexpr std::string_view noFreeName = "Could not find a free file name in the export folder.";
    std::string description;
};

}  // namespace nolt
