/*
 * Answers capture questions by walking the store's current meetings, with no index of its own, so
 * each lookup costs one pass and sees the latest list.
 */
#include "app/shell/ReceivedCaptures.h"

namespace nolt {

bool ReceivedCaptures::busy() const { return store_.libraryOperation().get().has_value(); }

// With several meetings from one capture, the first in store order wins.
std::optional<UUID> ReceivedCaptures::meetingFor(const UUID& captureID) const {
    for (const Meeting& meeting : store_.meetings().get()) {
        if (meeting.recorderCapture && meeting.recorderCapture->captureID == captureID) return meeting.id;
    }
    return std::nullopt;
}

// Needs both the capture and its content hash to match, so the same capture with different content
// is not found here.
std::optional<UUID> ReceivedCaptures::meetingWith(const UUID& captureID, const std::string& contentSHA256) const {
    for (const Meeting& meeting : store_.meetings().get()) {
        const auto& origin = meeting.recorderCapture;
        if (origin && origin->captureID == captureID && origin->payloadSHA256 == contentSHA256) return meeting.id;
    }
    return std::nullopt;
}

Task<void> ReceivedCaptures::import(std::filesystem::path bundle, ImportStart start) {
    return imports_.importURLs({std::move(bundle)}, std::nullopt, ImportLedger::Via::device, start);
}

std::vector<std::filesystem::path> ReceivedCaptures::durableFiles(const UUID& meetingID) {
    // Pending saves are written first, so that meeting.json on disk holds the current state before
    // its path is handed out.
    store_.flushPendingSaves();
    // This path is listed even if no meeting has the id; audio follows only for artifacts that are
    // not removed and have a path.
    std::vector<std::filesystem::path> files{store_.repository().directory(meetingID) / "meeting.json"};
    for (const Meeting& meeting : store_.meetings().get()) {
        if (meeting.id != meetingID) continue;
        for (const AudioArtifact& artifact : meeting.audio) {
            if (artifact.isRemoved()) continue;
            if (auto path = store_.repository().audioURL(meeting, artifact)) files.push_back(*path);
        }
    }
    return files;
}

}  // namespace nolt
