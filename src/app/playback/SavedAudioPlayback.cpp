#include "app/playback/SavedAudioPlayback.h"

namespace nolt {

SavedAudioPlayback::SavedAudioPlayback(MainLoop& loop, AudioPlayer& player) : player_(player), tasks_(loop) {
    player_.ended = [this] { partEnded(); };
}

SavedAudioPlayback::~SavedAudioPlayback() { player_.ended = nullptr; }

void SavedAudioPlayback::play(std::vector<std::filesystem::path> files, SavedAudioSource request) {
    // A source played to its end starts again rather than resuming at its end.
    if (source.get() == request && !error.get() && !finished_) {
        if (isPlaying.get()) {
            player_.pause();
            isPlaying.set(false);
        } else {
            player_.play(player_.position(), request.segment ? std::optional(request.segment->endSeconds) : std::nullopt);
            isPlaying.set(true);
        }
        return;
    }
    stop();
    if (files.empty() || !request.hasUsableTiming()) {
        error.set(std::string(invalidTiming));
        return;
    }
    files_ = std::move(files);
    source.set(std::move(request));
    tasks_.spawn(playPart(0, generation_));
}

Task<void> SavedAudioPlayback::playPart(std::size_t part, std::uint64_t generation) {
    std::expected<double, AudioPlayerError> loaded = co_await player_.load(files_[part]);
    if (generation != generation_) co_return;
    if (!loaded) {
        error.set(loaded.error().message());
        isPlaying.set(false);
        co_return;
    }
    part_ = part;
    finished_ = false;
    const SavedAudioSource& playing = *source.get();
    if (playing.segment) {
        player_.play(playing.segment->startSeconds, playing.segment->endSeconds);
    } else {
        player_.play(part == 0 ? playing.momentSeconds.value_or(0) : 0);
    }
    isPlaying.set(true);
}

void SavedAudioPlayback::partEnded() {
    if (!source.get() || !isPlaying.get()) return;
    const SavedAudioSource& playing = *source.get();
    if (playing.segment) {
        receipts_.insert_or_assign(playing.segment->id, Receipt{playing.meetingID, *playing.segment, playing.fileVersion});
    } else if (part_ + 1 < files_.size()) {
        tasks_.spawn(playPart(part_ + 1, generation_));
        return;
    }
    finished_ = true;
    isPlaying.set(false);
}

void SavedAudioPlayback::stop() {
    ++generation_;
    player_.pause();
    files_.clear();
    isPlaying.set(false);
    source.set(std::nullopt);
    error.set(std::nullopt);
}

bool SavedAudioPlayback::hasPlaybackReceipt(const TranscriptSegment& segment, const UUID& meetingID) const {
    const auto found = receipts_.find(segment.id);
    return found != receipts_.end() && found->second.meetingID == meetingID && found->second.segment == segment;
}

bool SavedAudioPlayback::wasPlayed(const TranscriptSegment& segment, const UUID& meetingID,
                                   const std::optional<SavedAudioVersion>& version) const {
    return hasPlaybackReceipt(segment, meetingID) && receipts_.at(segment.id).fileVersion == version;
}

std::vector<SavedAudioPlayback::Receipt> SavedAudioPlayback::playedPassages(const UUID& meetingID) const {
    std::vector<Receipt> found;
    for (const auto& [id, receipt] : receipts_) {
        if (receipt.meetingID == meetingID) found.push_back(receipt);
    }
    return found;
}

}  // namespace nolt
