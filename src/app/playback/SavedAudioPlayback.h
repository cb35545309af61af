// The app's one player of saved recordings: a passage of a file (from its start to its end), a
// whole recording (its parts joined into one time line), or a recording from a moment on. It
// publishes what the playback bar and the Playback menu show: what is loaded, whether it opens,
// seeks or plays, where it is, how long it is, the speed and the last error. Opening and seeking
// give up after a time-out with a sentence; events of an earlier request are recognised by a
// generation number and dropped. Asking again for the source that is loaded, with no error
// shown, pauses or resumes it (one played to its end starts again).
//
// A passage played to its end leaves a receipt (the passage and the version of its file), which
// is what lets a person confirm a statement with it; receipts live in memory only.
//
// Threads: main thread only, as the AudioPlayer's events are. The player must outlive this.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/playback/SavedAudioSource.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "platform/audio/AudioPlayer.h"

namespace nolt {

class SavedAudioPlayback {
public:
    static constexpr std::string_view invalidTiming =
        "This passage has invalid timing. Open the meeting to review its transcript.";
    static constexpr std::string_view tooShort =
        "The saved recording is shorter than this passage or could not be read. The transcript and notes are kept.";
    // A file that will not open; a recording of parts names them all, as any one may be the cause.
    static constexpr std::string_view couldNotPlay =
        "Could not play this saved recording. It may be damaged or unavailable. Your transcript and notes are kept.";
    static constexpr std::string_view couldNotOpenEveryPart =
        "Could not open every part of this recording. Your audio, transcript and notes are kept.";
    static constexpr std::string_view openTimedOut =
        "Opening the recording timed out. Your audio and notes are kept. Try reopening it or restore the source "
        "from a backup.";
    static constexpr std::string_view seekFailed = "Could not seek in this recording. Try reopening its saved audio.";
    static constexpr std::string_view seekTimedOut =
        "Seeking in this recording timed out. Your audio and notes are kept. Try opening its saved recording again.";
    static constexpr std::array<float, 5> rates{0.75F, 1.0F, 1.25F, 1.5F, 2.0F};
    static constexpr double defaultTimeout = 15;
    // How far a skip moves, which the skip buttons and menu commands state.
    static constexpr int skipSeconds = 15;

    struct Receipt {
        UUID meetingID;
        TranscriptSegment segment;
        std::optional<SavedAudioVersion> fileVersion;

        bool operator==(const Receipt&) const = default;
    };

    // What the app's views and menu re-read on: never the position, which moves ten times a
    // second.
    struct Context {
        std::optional<SavedAudioSource> source;
        bool isPlaying = false;
        std::optional<std::string> error;
        std::uint64_t evidenceRevision = 0;

        bool operator==(const Context&) const = default;
    };

    // `timeout` is held between 0.05 and 60 seconds; one that is not finite is 15.
    SavedAudioPlayback(MainLoop& loop, AudioPlayer& player, double timeout = defaultTimeout);
    ~SavedAudioPlayback();
    SavedAudioPlayback(const SavedAudioPlayback&) = delete;
    SavedAudioPlayback& operator=(const SavedAudioPlayback&) = delete;

    static double heldTimeout(double seconds);

    Published<std::optional<SavedAudioSource>> source;
    Published<bool> isLoading{false};
    Published<bool> isSeeking{false};
    Published<bool> isPlaying{false};
    // Seconds on the loaded time line (a whole recording's parts joined).
    Published<double> position{0.0};
    Published<double> duration{0.0};
    Published<std::optional<std::string>> error;
    Published<float> rate{1.0F};
    // Rises by one whenever the receipts change.
    Published<std::uint64_t> evidenceRevision{0};
    // Changes with the source, the playing flag, the error and the receipts only.
    Published<Context> contextChanges{Context{}};

    // Plays `files` in order as `request`; the error at once when its timing is unusable.
    // `recordedSeconds` are the parts' recorded lengths (0 where unknown), which place the parts
    // on the joined time line until each one is opened and measured.
    void play(std::vector<std::filesystem::path> files, SavedAudioSource request,
              std::vector<double> recordedSeconds = {});
    // Pauses what plays, resumes what is paused; a source played to its end starts again.
    void togglePause();
    // Moves to `seconds`, held within the source's bounds; ignored while opening or failed.
    void seek(double seconds);
    // Seeks skipSeconds back or forward from the position.
    void skip(bool forward) { seek(position.get() + (forward ? skipSeconds : -skipSeconds)); }
    // One of `rates`; anything else is ignored. A paused player stays paused.
    void setRate(float value);
    // Ends any playback at once and clears what is shown; the speed and the receipts stay.
    void stop();

    // The source's bounds on the time line: a passage's start and end (the end held to the
    // file's length), a moment and the end, or the whole recording; both 0 until it is open.
    double lowerBound() const;
    double upperBound() const;

    // A receipt under the passage's id for this meeting holds this very passage.
    bool hasPlaybackReceipt(const TranscriptSegment& segment, const UUID& meetingID) const;
    // The same, and the receipt's file version is `version`.
    bool wasPlayed(const TranscriptSegment& segment, const UUID& meetingID,
                   const std::optional<SavedAudioVersion>& version) const;
    std::vector<Receipt> playedPassages(const UUID& meetingID) const;
    // Forgets every passage played, of every meeting (another meeting is shown): a statement
    // can then be confirmed only after its passage is played again.
    void forgetPlayedPassages();

private:
    Task<void> open(std::uint64_t generation);
    // Loads `part` when it is not the loaded one; false when the request went stale meanwhile.
    Task<bool> loadPart(std::size_t part, std::uint64_t generation, std::uint64_t seekGeneration);
    Task<void> moveTo(double target, std::uint64_t generation, std::uint64_t seekGeneration);
    Task<void> nextPart(std::size_t next, std::uint64_t generation, std::uint64_t seekGeneration);
    void finishSeek(double target);
    void playFrom(double target);
    void reported(double seconds);
    void partEnded();
    void reachEnd(double at);
    void fail(std::string_view message);
    std::string openFailure(const AudioPlayerError& error) const;
    void cancelTimers();
    void startTimer(MainLoop::TimerID& timer, std::string_view message, const Published<bool>& flag);
    void publishContext();
    // The part that holds `seconds` on the time line, and its start there.
    std::size_t partAt(double seconds) const;
    double partStart(std::size_t part) const;

    MainLoop& loop_;
    AudioPlayer& player_;
    double timeout_;
    std::vector<std::filesystem::path> files_;
    std::vector<double> lengths_;
    // The part the player holds; none while nothing is loaded.
    std::optional<std::size_t> loaded_;
    bool wantsPlayback_ = false;
    // Counts requests, stops and failures, so the end of a load begun for an earlier one is
    // dropped; a seek also counts its own.
    std::uint64_t generation_ = 0;
    std::uint64_t seekGeneration_ = 0;
    MainLoop::TimerID loadTimer_ = 0;
    MainLoop::TimerID seekTimer_ = 0;
    std::map<UUID, Receipt> receipts_;
    Subscriptions contextSources_;
    TaskScope tasks_;
};

}  // namespace nolt
