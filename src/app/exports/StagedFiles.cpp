/*
 * Collects finished temporary files as moves and gives them their final names in one publish,
 * between two syncs of the file system. The done flag of a move divides the work: the destructor
 * and discard delete partial files just for moves not yet renamed, so a published file is out of
 * their reach.
 */
#include "app/exports/StagedFiles.h"

#include <algorithm>

#include "core/base/UUID.h"

namespace nolt {

StagedFiles::~StagedFiles() {
    for (const Move& move : moves_) {
        if (!move.done) (void)files_.removeFile(move.partial);
    }
}

namespace {
constexpr std::string_view kPartialPrefix = ".nolt-partial-";
}

StagedFiles::Path StagedFiles::partialIn(const Path& folder) {
    return folder / (std::string(kPartialPrefix) + UUID::random().text());
}

bool StagedFiles::isPartial(std::string_view name) {
    // The rest must parse as a UUID too, so ".nolt-partial-notes" is not taken for a leftover.
    return name.starts_with(kPartialPrefix) && UUID::parse(name.substr(kPartialPrefix.size())).has_value();
}

void StagedFiles::add(std::size_t group, Path partial, Path final) {
    moves_.push_back(Move{.group = group, .partial = std::move(partial), .final = std::move(final)});
}

void StagedFiles::discard(std::size_t group) {
    std::erase_if(moves_, [&](const Move& move) {
        if (move.group != group || move.done) return false;
        (void)files_.removeFile(move.partial);
        return true;
    });
}

std::expected<std::map<std::size_t, FileError>, FileError> StagedFiles::publish(const Path& root) {
    std::map<std::size_t, FileError> failed;
    if (moves_.empty()) return failed;
    if (std::expected<void, FileError> synced = files_.syncFileSystem(root); !synced) {
        return std::unexpected(synced.error());
    }
    for (Move& move : moves_) {
        // A group's note comes last, so a failed rename never names a note whose copies are
        // missing.
        if (failed.contains(move.group)) continue;
        if (std::expected<void, FileError> moved = files_.rename(move.partial, move.final); !moved) {
            // With A, B and C in one group and B failing, A keeps its final name, while B and C
            // stay partial until discard or the destructor removes them.
            failed.emplace(move.group, moved.error());
            continue;
        }
        move.done = true;
    }
    // A failure here comes after the renames, so the caller gets an error although files already
    // bear their final names.
    if (std::expected<void, FileError> synced = files_.syncFileSystem(root); !synced) {
        return std::unexpected(synced.error());
    }
    return failed;
}

}  // namespace nolt
