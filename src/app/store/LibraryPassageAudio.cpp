/*
 * Finds the passage's artifact by id in the meeting's list, and asks the disk only if that entry
 * stands and the repository gives a path.
 */
#include "app/store/LibraryPassageAudio.h"

#include <algorithm>

namespace nolt {

bool LibraryPassageAudio::hasSavedAudio(const TranscriptSegment& passage, const Meeting& meeting) const {
    const auto artifact = std::ranges::find(meeting.audio, passage.audioArtifactID, &AudioArtifact::id);
    if (artifact == meeting.audio.end() || artifact->isRemoved()) return false;
    const std::optional<std::filesystem::path> file = store_.repository().audioURL(meeting, *artifact);
    return file && files_.exists(*file);
}

}  // namespace nolt
