// The app's one player of saved recordings: a passage of a file (from its start to its end), or
// a whole recording (its parts one after the other). Asking again for the source that is
// loaded, with no error shown, pauses or resumes it (one played to its end starts again). A
// passage played to its end leaves a receipt (the passage and the version of its file), which
// is what lets a person confirm a statement with it; receipts live as long as the player.
//
// Threads: main thread only, as the AudioPlayer's events are. The player must outlive this.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/playback/SavedAudioSource.h"
#include "core/async/TaskScope.h"
#include "platform/audio/AudioPlayer.h"

namespace nolt {

class SavedAudioPlayback {
public:
    static constexpr std::string_view invalidTiming =
        "This passage has invalid timing. Open the meeting to review its transcript.";

    struct Receipt {
        UUID meetingID;
        TranscriptSegment segment;
        std::optional<SavedAudioVersion> fileVersion;

        bool operator==(const Receipt&) const = default;
    };

    SavedAudioPlayback(MainLoop& loop, AudioPlayer& player);
    ~SavedAudioPlayback();
    SavedAudioPlayback(const SavedAudioPlayback&) = delete;
    SavedAudioPlayback& operator=(const SavedAudioPlayback&) = delete;

    Published<bool> isPlaying{false};
    Published<std::optional<SavedAudioSource>> source;
    Published<std::optional<std::string>> error;

    // Plays `files` in order as `request`; the error at once when its timing is unusable.
    void play(std::vector<std::filesystem::path> files, SavedAudioSource request);
    // Ends any playback at once and clears what is shown.
    void stop();

    // A receipt under the passage's id for this meeting holds this very passage.
    bool hasPlaybackReceipt(const TranscriptSegment& segment, const UUID& meetingID) const;
    // The same, and the receipt's file version is `version`.
    bool wasPlayed(const TranscriptSegment& segment, const UUID& meetingID,
                   const std::optional<SavedAudioVersion>& version) const;
    std::vector<Receipt> playedPassages(const UUID& meetingID) const;
    // Forgets every passage played, of every meeting (another meeting is shown): a statement
    // can then be confirmed only after its passage is played again.
    void forgetPlayedPassages() { receipts_.clear(); }

private:
    Task<void> playPart(std::size_t part, std::uint64_t generation);
    void partEnded();

    AudioPlayer& player_;
    std::vector<std::filesystem::path> files_;
    std::size_t part_ = 0;
    // The source was played to its end.
    bool finished_ = false;
    // Counts requests, so the end of a load begun for an earlier one is dropped.
    std::uint64_t generation_ = 0;
    std::map<UUID, Receipt> receipts_;
    TaskScope tasks_;
};

}  // namespace nolt
