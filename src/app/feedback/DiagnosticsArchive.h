// The ZIP archive a person may send with feedback: the diagnostic log files, the stored crash
// and hang reports and the system details, each text scrubbed of the person's paths once more
// as it goes in, all inside one folder ("Nolt-diagnostics/Logs/…", "Nolt-diagnostics/Crashes/…",
// "Nolt-diagnostics/system-details.txt"). Reads its files at once on the calling thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/CivilTime.h"
#include "core/files/FileSystem.h"

namespace nolt::DiagnosticsArchive {

struct Contents {
    std::vector<std::filesystem::path> logFiles;
    std::vector<std::filesystem::path> crashReports;
    // An empty text is written as a sentence saying so.
    std::string systemDetails;
    std::string homeDirectory;
    // The local wall-clock time the entries carry.
    CivilTime madeAt;
};

// The archive's bytes, or a sentence of why it could not be made.
std::expected<std::string, std::string> bytes(FileSystem& files, const Contents& contents);

}  // namespace nolt::DiagnosticsArchive
