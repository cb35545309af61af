// Feeds arbitrary bytes as a meeting bundle folder to import, as a person opens one they were
// sent. The input is split into files at each "\n%%\n": the first piece is "manifest.json",
// every later one is a path line and the file's content. A path line "name@target" makes a
// symbolic link to `target` instead, and one ending in "/" a folder. Path pieces "", "." and
// ".." are dropped, so every file lands inside the bundle folder.
//
// Each run builds the bundle and an empty library in a fresh temporary folder beside a file
// that no bundle may reach, imports, and checks: a refused import leaves nothing in the
// library; an accepted one leaves exactly the meeting's folder, whose meeting.json reads back
// as that meeting, and which holds no copy of the outside file.
#include "core/base/ManualClock.h"
#include "core/base/SHA256.h"
#include "core/base/SecureRandom.h"
#include "core/files/PosixFileSystem.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/MeetingArchive.h"
#include "FuzzScratch.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

constexpr std::string_view kSeparator = "\n%%\n";
constexpr std::size_t kMaximumPieces = 6;
constexpr std::size_t kMaximumNameBytes = 64;

// Random text for the file outside the bundle, so that no input can hold it by chance; it is
// recognised by its digest (comparing the text itself would teach the fuzzer the bytes).
const std::string& outsideSecret() {
    static const std::string secret = [] {
        std::array<std::uint8_t, 32> bytes{};
        nolt::SecureRandom::fill(bytes);
        return nolt::SHA256::hex(bytes) + "\n";
    }();
    return secret;
}

std::vector<std::string_view> pieces(std::string_view input) {
    std::vector<std::string_view> found;
    while (found.size() + 1 < kMaximumPieces) {
        const std::size_t end = input.find(kSeparator);
        if (end == std::string_view::npos) {
            break;
        }
        found.push_back(input.substr(0, end));
        input.remove_prefix(end + kSeparator.size());
    }
    found.push_back(input);
    return found;
}

// The path below the bundle that a path line names, or nothing.
std::filesystem::path contained(std::string_view line) {
    std::filesystem::path path;
    while (!line.empty()) {
        const std::size_t slash = line.find('/');
        std::string_view part = line.substr(0, slash);
        line.remove_prefix(slash == std::string_view::npos ? line.size() : slash + 1);
        if (part.empty() || part == "." || part == ".." || part.size() > kMaximumNameBytes ||
            part.find('\0') != std::string_view::npos) {
            continue;
        }
        path /= std::string(part);
    }
    return path;
}

void build(const std::filesystem::path& bundle, std::string_view input) {
    std::error_code ignored;
    std::filesystem::create_directory(bundle, ignored);
    const std::vector<std::string_view> parts = pieces(input);
    std::ofstream(bundle / "manifest.json", std::ios::binary).write(parts[0].data(), std::streamsize(parts[0].size()));
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const std::string_view part = parts[i];
        const std::size_t lineEnd = part.find('\n');
        const std::string_view line = part.substr(0, lineEnd);
        const std::string_view content =
            lineEnd == std::string_view::npos ? std::string_view() : part.substr(lineEnd + 1);
        const std::size_t at = line.find('@');
        const std::filesystem::path path = contained(line.substr(0, at));
        if (path.empty()) {
            continue;
        }
        const std::filesystem::path target = bundle / path;
        std::filesystem::create_directories(target.parent_path(), ignored);
        if (at != std::string_view::npos) {
            std::filesystem::create_symlink(std::string(line.substr(at + 1)), target, ignored);
        } else if (line.ends_with('/')) {
            std::filesystem::create_directory(target, ignored);
        } else {
            std::ofstream(target, std::ios::binary).write(content.data(), std::streamsize(content.size()));
        }
    }
}

// Whether a file below `folder` holds exactly the outside file's bytes.
bool holdsOutsideFile(nolt::FileSystem& files, const std::filesystem::path& folder) {
    static const nolt::SHA256::Digest secret = nolt::SHA256::digest(outsideSecret());
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file(error) && it->file_size(error) == outsideSecret().size()) {
            const auto digest = files.sha256OfFile(it->path());
            if (digest && *digest == secret) {
                return true;
            }
        }
    }
    return false;
}

std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (auto it = std::filesystem::directory_iterator(folder, error);
         !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
        names.push_back(it->path().filename().string());
    }
    return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static nolt::PosixFileSystem files;
    static nolt::ManualClock clock{nolt::Timestamp(840'000'000)};
    const nolt::fuzz::ScratchFolder scratch;
    std::ofstream(scratch / "outside.m4a", std::ios::binary) << outsideSecret();
    const std::filesystem::path bundle = scratch / "Bundle.nolt";
    const std::filesystem::path meetings = scratch / "library" / "meetings";
    build(bundle, std::string_view(reinterpret_cast<const char*>(data), size));

    const std::expected<nolt::Meeting, nolt::MeetingArchive::ArchiveError> imported =
        nolt::MeetingArchive::importMeeting(bundle, meetings, "FUZZ-DEVICE", {.files = files, .clock = clock});
    const std::vector<std::string> left = entries(meetings);
    if (!imported) {
        if (!left.empty()) {
            std::abort();  // a refused import left something in the library
        }
        return 0;
    }
    if (left.size() != 1 || left[0] != imported->id.text()) {
        std::abort();  // an accepted import left more, or another folder, than its meeting's
    }
    const std::expected<std::string, nolt::FileError> document =
        files.readFile(meetings / left[0] / "meeting.json", nolt::DocumentCoding::maximumDocumentBytes);
    const std::optional<nolt::Meeting> reread =
        document ? nolt::DocumentCoding::decoded<nolt::Meeting>(*document) : std::nullopt;
    if (!reread || reread->id != imported->id) {
        std::abort();  // the imported meeting's document does not read back
    }
    if (holdsOutsideFile(files, meetings)) {
        std::abort();  // the import copied a file from outside the bundle
    }
    (void)nolt::MeetingArchive::markdown(*imported);
    return 0;
}
