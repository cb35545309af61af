#include "app/feedback/DiagnosticsArchive.h"

#include "core/diagnostics/DiagnosticRedaction.h"
#include "core/notes/DocxPackage.h"

namespace nolt::DiagnosticsArchive {

namespace {

// A log file is rotated at a few megabytes; anything far larger is not read whole.
constexpr std::uint64_t kMaxFileBytes = 64ull * 1024 * 1024;

// One folder holds everything, so unpacking the archive leaves nothing loose.
constexpr std::string_view kRoot = "Nolt-diagnostics/";

}  // namespace

std::expected<std::string, std::string> bytes(FileSystem& files, const Contents& contents) {
    std::vector<WordprocessingML::Part> entries;
    auto add = [&](const std::string& folder, const std::vector<std::filesystem::path>& paths) {
        for (const std::filesystem::path& path : paths) {
            std::expected<std::string, FileError> text = files.readFile(path, kMaxFileBytes);
            // A file rotated away meanwhile is simply not in the archive.
            if (!text) continue;
            // Both kinds are JSON (a log file one object a line): scrubbed value by value.
            entries.push_back(
                {folder + path.filename().string(), DiagnosticRedaction::scrubJSON(*text, contents.homeDirectory)});
        }
    };
    add(std::string(kRoot) + "Logs/", contents.logFiles);
    add(std::string(kRoot) + "Crashes/", contents.crashReports);
    const std::string details =
        contents.systemDetails.empty() ? std::string("System details were not included.") : contents.systemDetails;
    entries.push_back(
        {std::string(kRoot) + "system-details.txt", DiagnosticRedaction::scrub(details, contents.homeDirectory)});
    std::expected<std::string, DocxPackageError> archive = DocxPackage::archive(entries, contents.madeAt);
    if (!archive) return std::unexpected("The diagnostics zip could not be made.");
    return std::move(*archive);
}

}  // namespace nolt::DiagnosticsArchive
