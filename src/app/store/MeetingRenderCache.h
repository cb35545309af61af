// Remembers, for the views of one meeting, the last answer to five expensive questions (the
// parsed AI notes, the speaker roster, the passages matching a find query, the quote check of
// the notes, which saved recordings exist on disk) with the inputs it came from, and computes
// again only when the inputs differ. The recordings' files are looked at no more than every
// 0.5 s, so a file deleted or finished on disk is noticed soon without touching the disk on
// every frame. One cache per owning view (the window's serves the detail pane and its speakers
// section, which read the same roster); nothing is invalidated explicitly.
//
// Threads: the owning view's (the main thread) only; no locks.
#pragma once

#include "core/base/Clock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/files/FileSystem.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/QuoteCheck.h"
#include "core/speakers/SpeakerRoster.h"
#include "core/transcript/TranscriptHit.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class MeetingRenderCache {
public:
    using Path = std::filesystem::path;
    // What identifies one state of a playable recording file.
    struct FileVersion {
        std::uint64_t size = 0;
        double modified = 0;
        bool operator==(const FileVersion&) const = default;
    };
    using Now = std::function<Timestamp()>;
    // A version of a playable file (a regular file, not a link, not empty), or nothing.
    using Inspect = std::function<std::optional<FileVersion>(const Path&)>;

    static constexpr double audioCheckInterval = 0.5;

    // Paced by `clock`, looking at playable files in `files`; both must outlive the cache.
    MeetingRenderCache(const Clock& clock, FileSystem& files);
    MeetingRenderCache(Now now, Inspect inspect);
    // An empty cache over the same clock and files.
    MeetingRenderCache fresh() const { return MeetingRenderCache(now_, inspect_); }

    const NoteDocument& document(const std::string& noteText);
    // The roster and the hits hold the meeting they were computed from (shared, not copied) and
    // compare it by object first. The roster is shared: a list made of it may keep it after the
    // cache moved on.
    std::shared_ptr<const SpeakerRoster> roster(std::shared_ptr<const Meeting> meeting,
                                                const std::optional<std::string>& yourName);
    // The hits are shared, and keep the meeting they point into: a list made of them may keep
    // them after the cache moved on.
    std::shared_ptr<const std::vector<TranscriptHit>> hits(std::shared_ptr<const Meeting> meeting,
                                                           const std::string& query);
    // Keeps the roster and the hits made of `from` for `to`, a later version of the meeting that
    // the caller knows reads alike for both (the same passages in the same order, speakers and
    // recordings): the hits point into `to` instead, and `from` is no longer held. So an edit
    // of another field (a note typed) neither searches again nor keeps two copies of the passages.
    void carry(const std::shared_ptr<const Meeting>& from, std::shared_ptr<const Meeting> to);
    // The meeting's quote check (EvidenceReview::quoteCheck, as the statement review reads it):
    // the same object while the transcript text and passage texts stay as they are.
    std::shared_ptr<const QuoteCheck> quotes(const Meeting& meeting);
    // The identifiers of the meeting's recordings (not removed) whose files are there.
    const std::set<UUID>& availableAudio(const Meeting& meeting, const std::function<Path(const AudioArtifact&)>& url);

    static std::optional<FileVersion> playableVersion(FileSystem& files, const Path& file);

private:
    Now now_;
    Inspect inspect_;

    std::optional<std::string> noteText_;
    std::optional<NoteDocument> note_;
    std::shared_ptr<const QuoteCheck> quoteCheck_;
    std::shared_ptr<const Meeting> rosterMeeting_;
    std::optional<std::string> rosterName_;
    std::shared_ptr<const SpeakerRoster> cachedRoster_;
    // The hits of the last find, with the meeting they point into.
    struct Found {
        std::shared_ptr<const Meeting> meeting;
        std::vector<TranscriptHit> hits;
    };
    std::shared_ptr<const Found> found_;
    std::optional<std::string> searchQuery_;
    std::optional<UUID> audioMeetingID_;
    std::vector<AudioArtifact> audioArtifacts_;
    std::optional<Timestamp> audioCheckedAt_;
    std::set<UUID> cachedAudioIDs_;
};

}  // namespace nolt
