// Edits a test makes to a meeting of a loaded store, as recording and transcribing would have
// left it: a saved recording, and transcribed passages.
// Shared by the app model's and the detail pane's fixtures and by the views' TestApp.
//
// Header-only; the store's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/store/MeetingStore.h"
#include "support/TestSupport.h"

namespace nolt::test::LibraryEdits {

inline void change(MeetingStore& store, const UUID& id, const std::function<void(Meeting&)>& edit) {
    store.modify(id, edit, MeetingStore::SaveTiming::immediate);
}

// A saved recording of `id`, which must be in the store, whose file holds `bytes` ("audio bytes
// of <its name>" when none); with its file.
inline std::pair<AudioArtifact, std::filesystem::path> addRecording(MeetingStore& store, const UUID& id,
                                                                    const AudioArtifact::Source& source,
                                                                    std::optional<std::string> bytes = {},
                                                                    std::string name = {}) {
    AudioArtifact artifact;
    artifact.source = source;
    artifact.relativePath = name.empty()
                                ? source.rawValue + "-run-" + std::to_string(store.meeting(id)->audio.size()) + ".m4a"
                                : std::move(name);
    change(store, id, [&](Meeting& stored) { stored.audio.push_back(artifact); });
    const std::filesystem::path file = *store.repository().audioURL(*store.meeting(id), artifact);
    std::filesystem::create_directories(file.parent_path());
    writeFile(file, bytes ? *bytes : "audio bytes of " + artifact.relativePath);
    return {artifact, file};
}

// Transcribes `part` of meeting `id` as these passages, 3 seconds each, 4 seconds apart.
inline void addPassages(MeetingStore& store, const UUID& id, const AudioArtifact& part,
                        const std::vector<std::string>& texts) {
    change(store, id, [&](Meeting& meeting) {
        meeting.transcribedArtifactIDs.push_back(part.id);
        double at = 0;
        for (const std::string& text : texts) {
            TranscriptSegment passage;
            passage.audioArtifactID = part.id;
            passage.source = part.source;
            passage.startSeconds = at;
            passage.endSeconds = at + 3;
            passage.text = text;
            meeting.transcriptSegments.push_back(passage);
            meeting.generatedTranscript += text + "\n";
            at += 4;
        }
    });
}

}  // namespace nolt::test::LibraryEdits
