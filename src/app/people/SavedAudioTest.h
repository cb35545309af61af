// The audio test of one history build: whether the recording behind a transcript passage is
// still a regular file on disk (present in the meeting, not removed, not a link), each file
// looked up at most once per build.
//
// One build at a time: not shared between threads. The FileSystem's own thread rules apply.
#pragma once

#include <filesystem>
#include <map>
#include <memory>

#include "core/model/Meeting.h"
#include "core/notes/ProjectHistory.h"
#include "core/storage/MeetingRepository.h"

namespace nolt {

class FileSystem;

class SavedAudioTest {
public:
    SavedAudioTest(const MeetingRepository& repository, FileSystem& files)
        : repository_(repository), files_(files), answers_(std::make_shared<std::map<std::filesystem::path, bool>>()) {}

    bool operator()(const Meeting& meeting, const TranscriptSegment& passage) const;
    // This test as ProjectHistory's callback; the copies share the answers.
    ProjectHistory::AudioTest callback() const {
        return [test = *this](const Meeting& meeting, const TranscriptSegment& passage) { return test(meeting, passage); };
    }

private:
    MeetingRepository repository_;
    FileSystem& files_;
    std::shared_ptr<std::map<std::filesystem::path, bool>> answers_;
};

}  // namespace nolt
