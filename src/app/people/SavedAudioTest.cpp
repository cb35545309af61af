/*
 * Answers whether a passage's recording is on disk by finding its artifact in the meeting, then
 * asking two shared caches before the file system.
 */
#include "app/people/SavedAudioTest.h"

#include "core/files/FileSystem.h"

namespace nolt {

bool SavedAudioTest::operator()(const Meeting& meeting, const TranscriptSegment& passage) const {
    for (const AudioArtifact& artifact : meeting.audio) {
        if (artifact.id != passage.audioArtifactID) continue;
        // A removed artifact settles the answer without any look-up.
        if (artifact.isRemoved()) return false;
        std::pair<UUID, std::string> recording{meeting.id, artifact.relativePath};
        if (const auto known = answers_->recordings.find(recording); known != answers_->recordings.end()) {
            return known->second;
        }
        const bool present = [&] {
            const std::optional<std::filesystem::path> file = repository_.audioURL(meeting, artifact);
            // A recording that cannot be located is remembered as absent under its meeting and
            // path, with no entry in the file cache.
            if (!file) return false;
            if (const auto known = answers_->files.find(*file); known != answers_->files.end()) return known->second;
            // The status is of the path itself, so a link fails the regular-file test, as does an
            // error.
            const std::expected<FileStatus, FileError> status = files_.linkStatus(*file);
            const bool regular = status && status->isRegular();
            answers_->files.emplace(*file, regular);
            return regular;
        }();
        answers_->recordings.emplace(std::move(recording), present);
        return present;
    }
    return false;
}

}  // namespace nolt
