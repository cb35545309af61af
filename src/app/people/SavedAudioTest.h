// The audio test of one history build: whether the recording behind a transcript passage is
// still a regular file on disk (present in the meeting, not removed, not a link), each file
// looked up at most once per build, and each recording of a meeting located at most once, so
// the many passages of one recording cost one look-up between them.
//
// One build at a time: not shared between threads. The FileSystem's own thread rules apply.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/model/Meeting.h"
#include "core/notes/ProjectHistory.h"
#include "core/storage/MeetingRepository.h"

namespace nolt {

class FileSystem;

class SavedAudioTest {
public:
    SavedAudioTest(const MeetingRepository& repository, FileSystem& files)
        : repository_(repository), files_(files), answers_(std::make_shared<Answers>()) {}

    bool operator()(const Meeting& meeting, const TranscriptSegment& passage) const;
    // This test as ProjectHistory's callback; the copies share the answers.
    ProjectHistory::AudioTest callback() const {
        return
            [test = *this](const Meeting& meeting, const TranscriptSegment& passage) { return test(meeting, passage); };
    }

private:
    MeetingRepository repository_;
    FileSystem& files_;
    // Of each file, and of each recording by its meeting and its path inside the meeting.
    struct Answers {
        std::map<std::filesystem::path, bool> files;
        std::map<std::pair<UUID, std::string>, bool, std::less<>> recordings;
    };
    std::shared_ptr<Answers> answers_;
};

}  // namespace nolt
