#include "app/people/SavedAudioTest.h"

#include "core/files/FileSystem.h"

namespace nolt {

bool SavedAudioTest::operator()(const Meeting& meeting, const TranscriptSegment& passage) const {
    for (const AudioArtifact& artifact : meeting.audio) {
        if (artifact.id != passage.audioArtifactID) continue;
        if (artifact.isRemoved()) return false;
        const std::optional<std::filesystem::path> file = repository_.audioURL(meeting, artifact);
        if (!file) return false;
        if (const auto known = answers_->find(*file); known != answers_->end()) return known->second;
        const std::expected<FileStatus, FileError> status = files_.linkStatus(*file);
        const bool present = status && status->isRegular();
        answers_->emplace(*file, present);
        return present;
    }
    return false;
}

}  // namespace nolt
