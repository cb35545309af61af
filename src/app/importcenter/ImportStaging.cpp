/*
 * Saves dropped audio bytes as files and later tells those files from others, so that they can be
 * removed one by one or together. stage() creates the staging folder, checks the free space, makes
 * a new item folder and writes the copy into it, and a step that fails ends the call with a
 * sentence for the person. holds() relies on that fixed depth of folder, item and file, and
 * remove() asks it first.
 */
#include "app/importcenter/ImportStaging.h"

#include <algorithm>

#include "core/base/UUID.h"
#include "core/text/CaseMapping.h"

namespace nolt {

namespace {

namespace fs = std::filesystem;

// The name a staged copy is written under: no folder part, never empty, with an extension.
std::string fileNameOf(std::string_view suggested, std::string_view extension) {
    std::string name = fs::path(std::string(suggested)).filename().string();
    if (name.empty() || name == "." || name == "..") name = "Dropped recording";
    // The extension is expected without its dot, which is added here: "take" with "wav" becomes
    // "take.wav".
    if (fs::path(name).extension().empty()) {
        name += '.';
        name += extension.empty() ? std::string_view("m4a") : extension;
    }
    return name;
}

}  // namespace

ImportStaging::ImportStaging(FileSystem& files, const std::filesystem::path& library)
    : files_(files), folder_(fs::absolute(library / "local" / "import-staging").lexically_normal()) {}

std::expected<std::filesystem::path, std::string> ImportStaging::stage(std::string_view bytes,
                                                                       std::string_view suggestedName,
                                                                       std::string_view extension) {
    if (std::expected<void, FileError> made = files_.createFolderDurably(folder_); !made) {
        return std::unexpected(std::string(notSaved) + made.error().message());
    }
    std::expected<std::uint64_t, FileError> free = files_.availableSpace(folder_);
    if (!free) return std::unexpected(std::string(notSaved) + free.error().message());
    // A 10 MB recording needs 26 MB free; exactly 26 MB is enough.
    if (*free < bytes.size() + spareBytes) return std::unexpected(std::string(noSpace));
    const fs::path item = folder_ / CaseMapping::uppercased(UUID::random().text());
    if (std::expected<void, FileError> made = files_.createFolder(item); !made) {
        return std::unexpected(std::string(notSaved) + made.error().message());
    }
    const fs::path copy = item / fileNameOf(suggestedName, extension);
    // A failed write takes its item folder with it, and the write's error is the one reported.
    if (std::expected<void, FileError> written = files_.replaceAtomically(copy, bytes); !written) {
        (void)files_.removeTree(item);
        return std::unexpected(std::string(notSaved) + written.error().message());
    }
    return copy;
}

bool ImportStaging::holds(const std::filesystem::path& file) const {
    const fs::path normal = fs::absolute(file).lexically_normal();
    // The staging folder's components, then exactly one item folder, then the copy.
    auto [inStaging, inFile] = std::ranges::mismatch(folder_, normal);
    // Two components must be left: "X/a.wav" passes, while "X" alone and "X/b/a.wav" do not.
    return inStaging == folder_.end() && std::distance(inFile, normal.end()) == 2;
}

void ImportStaging::remove(const std::filesystem::path& file) {
    // Without this check the parent folder of an ordinary recording would be deleted with
    // everything in it.
    if (!holds(file)) return;
    (void)files_.removeTree(fs::absolute(file).lexically_normal().parent_path());
}

void ImportStaging::removeAll() { (void)files_.removeTree(folder_); }

}  // namespace nolt
