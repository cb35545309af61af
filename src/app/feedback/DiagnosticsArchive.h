// The ZIP archive a person may send with feedback: the diagnostic log files, the stored crash
// and hang reports and the system details, each text scrubbed of the person's paths once more
// as it goes in ("logs/…", "Crashes/…", "system-details.txt"). Reads its files at once on the
// calling thread.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files/FileSystem.h"

namespace nolt::DiagnosticsArchive {

struct Contents {
    std::vector<std::filesystem::path> logFiles;
    std::vector<std::filesystem::path> crashReports;
    // Left out when empty.
    std::string systemDetails;
    std::string homeDirectory;
};

// The archive's bytes, or a sentence of why it could not be made.
std::expected<std::string, std::string> bytes(FileSystem& files, const Contents& contents);

}  // namespace nolt::DiagnosticsArchive
