/*
 * Drives one AudioPlayer through the files of a request and converts between seconds within a file
 * and seconds on the joined time line. play() resets the state, open() loads the first part needed
 * and hands over to seek(), and sound is started in playFrom() alone. wantsPlayback_ keeps the
 * wish to hear something while isPlaying tells that it was started, so a pause pressed during a
 * load still counts when the load ends. Coroutines carry the generation numbers they began with:
 * stop() and fail() raise generation_, seek() and partEnded() raise seekGeneration_, and
 * loadPart() compares both before and after its wait.
 */
#include "app/playback/SavedAudioPlayback.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace nolt {

namespace {

// A passage's file may end this much before the passage does.
constexpr double kShortFileAllowance = 0.5;
// A position this close to the end is the end; a resume this close starts over.
constexpr double kEndReached = 0.025;
// Wider than kEndReached on purpose: reachEnd() may leave the position up to 0.025 short of the
// end, and togglePause() must still see that as finished and start over.
constexpr double kEndReport = 0.05;

}  // namespace

// The player's two callbacks and the four observers capture this, so the object must stay where it
// is.
SavedAudioPlayback::SavedAudioPlayback(MainLoop& loop, AudioPlayer& player, double timeout)
    : loop_(loop), player_(player), timeout_(heldTimeout(timeout)), tasks_(loop) {
    player_.ended = [this] { partEnded(); };
    player_.positionChanged = [this](double seconds) { reported(seconds); };
    auto context = [this] { publishContext(); };
    contextSources_ += source.observe(context);
    contextSources_ += isPlaying.observe(context);
    contextSources_ += error.observe(context);
    contextSources_ += evidenceRevision.observe(context);
}

// The player outlives this object, so its callbacks are emptied here; a later event would
// otherwise call into a destroyed object. The timers hold references to members and are cancelled
// for the same reason.
SavedAudioPlayback::~SavedAudioPlayback() {
    cancelTimers();
    player_.ended = nullptr;
    player_.positionChanged = nullptr;
}

// The finite test comes first because a NaN would pass through clamp unchanged. So 0 gives 0.05,
// 120 gives 60 and infinity gives the default.
double SavedAudioPlayback::heldTimeout(double seconds) {
    if (!std::isfinite(seconds)) return defaultTimeout;
    return std::clamp(seconds, 0.05, 60.0);
}

void SavedAudioPlayback::publishContext() {
    contextChanges.set(Context{.source = source.get(),
                               .isPlaying = isPlaying.get(),
                               .error = error.get(),
                               .evidenceRevision = evidenceRevision.get()});
}

// The error test lets a failed source be opened afresh by the same request, where a healthy one is
// only paused or resumed.
void SavedAudioPlayback::play(std::vector<std::filesystem::path> files, SavedAudioSource request,
                              std::vector<double> recordedSeconds) {
    if (source.get() == request && !error.get()) {
        togglePause();
        return;
    }
    // Runs before the checks, so a request that is refused also silences what was playing and
    // leaves no source, only the error.
    stop();
    if (files.empty() || !request.hasUsableTiming()) {
        error.set(std::string(invalidTiming));
        return;
    }
    // Gives each file exactly one usable length, since the sums over lengths_ would be spoilt by a
    // NaN or a negative. Three files with {60, -1} become {60, 0, 0}.
    recordedSeconds.resize(files.size(), 0.0);
    for (double& length : recordedSeconds) {
        if (!std::isfinite(length) || length < 0) length = 0;
    }
    files_ = std::move(files);
    lengths_ = std::move(recordedSeconds);
    wantsPlayback_ = true;
    source.set(std::move(request));
    isLoading.set(true);
    // Must follow stop(), which raises generation_; a timer started earlier would hold the old
    // number and never report.
    startTimer(loadTimer_, openTimedOut, isLoading);
    tasks_.spawn(open(generation_));
}

Task<bool> SavedAudioPlayback::loadPart(std::size_t part, std::uint64_t generation, std::uint64_t seekGeneration) {
    if (generation != generation_ || seekGeneration != seekGeneration_) co_return false;
    if (loaded_ == part) co_return true;
    // From here the player no longer surely holds the old part, so none counts as loaded until
    // this load succeeds.
    loaded_.reset();
    std::expected<double, AudioPlayerError> length = co_await player_.load(files_[part]);
    // A later move loads a part of its own; this one's answer no longer counts.
    if (generation != generation_ || seekGeneration != seekGeneration_) co_return false;
    if (!length) {
        fail(openFailure(length.error()));
        co_return false;
    }
    loaded_ = part;
    // The measured length replaces the recorded one and shifts the start of later parts, but not
    // of this part, as partStart() adds up only the lengths before it.
    lengths_[part] = *length;
    co_return true;
}

Task<void> SavedAudioPlayback::open(std::uint64_t generation) {
    // The request may have been stopped before this task first runs, and then source is empty and
    // must not be read. The source is copied because it can change during the wait.
    if (generation != generation_) co_return;
    const SavedAudioSource request = *source.get();
    const std::size_t first = request.momentSeconds ? partAt(*request.momentSeconds) : 0;
    const bool loaded = co_await loadPart(first, generation, seekGeneration_);
    if (!loaded) co_return;
    const double length = std::accumulate(lengths_.begin(), lengths_.end(), 0.0);
    // A passage must begin inside the file and may end slightly after it: with a file of 20
    // seconds, an end at 20.4 is accepted and later held to 20, while 20.6 is refused. A moment
    // must lie before the end.
    const bool acceptable = std::isfinite(length) && length > 0 &&
                            (request.segment ? length > request.segment->startSeconds &&
                                                   request.segment->endSeconds <= length + kShortFileAllowance
                                             : !request.momentSeconds || length > *request.momentSeconds);
    if (!acceptable) {
        fail(tooShort);
        co_return;
    }
    duration.set(length);
    // Has to be cleared before the seek below, which does nothing while isLoading is set.
    isLoading.set(false);
    loop_.cancel(loadTimer_);
    loadTimer_ = 0;
    // May load once more: with recorded lengths {60, 60} and a moment at 59, part 0 is opened, but
    // if it measures 58 the moment lies 1 second into part 1.
    seek(request.segment ? request.segment->startSeconds : request.momentSeconds.value_or(0));
}

double SavedAudioPlayback::lowerBound() const {
    const std::optional<SavedAudioSource>& playing = source.get();
    if (!playing || duration.get() <= 0) return 0;
    if (playing->segment) return std::min(playing->segment->startSeconds, duration.get());
    return std::min(playing->momentSeconds.value_or(0), duration.get());
}

double SavedAudioPlayback::upperBound() const {
    const std::optional<SavedAudioSource>& playing = source.get();
    if (!playing || duration.get() <= 0) return 0;
    if (playing->segment) return std::min(playing->segment->endSeconds, duration.get());
    return duration.get();
}

// With lengths {60, 40}, 59.9 is in part 0 and 60 in part 1. The loop leaves out the last part, so
// a time past the end also falls there, and no lengths at all give 0.
std::size_t SavedAudioPlayback::partAt(double seconds) const {
    double start = 0;
    for (std::size_t part = 0; part + 1 < lengths_.size(); ++part) {
        start += lengths_[part];
        if (seconds < start) return part;
    }
    return lengths_.empty() ? 0 : lengths_.size() - 1;
}

double SavedAudioPlayback::partStart(std::size_t part) const {
    return std::accumulate(lengths_.begin(), lengths_.begin() + static_cast<std::ptrdiff_t>(part), 0.0);
}

void SavedAudioPlayback::togglePause() {
    if (!source.get() || error.get()) return;
    // wantsPlayback_ alone is enough to pause, so a press while a load is running withdraws the
    // wish before any sound starts.
    if (wantsPlayback_ || isPlaying.get()) {
        wantsPlayback_ = false;
        isPlaying.set(false);
        player_.pause();
        return;
    }
    wantsPlayback_ = true;
    // The load or seek under way ends in finishSeek(), which starts the sound now that the wish is
    // set again.
    if (isLoading.get() || isSeeking.get()) return;
    if (position.get() >= upperBound() - kEndReport) {
        seek(lowerBound());
    } else {
        playFrom(position.get());
    }
}

// Leaves wantsPlayback_ as it is, so finishSeek() resumes what was playing and a paused source
// stays paused at the new place.
void SavedAudioPlayback::seek(double seconds) {
    if (!source.get() || isLoading.get() || error.get() || !std::isfinite(seconds)) return;
    if (upperBound() <= lowerBound()) return;
    const double target = std::clamp(seconds, lowerBound(), upperBound());
    // Raised before the timer and the task take their copies; an earlier seek still waiting for
    // its part then finds itself stale.
    ++seekGeneration_;
    loop_.cancel(seekTimer_);
    seekTimer_ = 0;
    isSeeking.set(true);
    isPlaying.set(false);
    player_.pause();
    position.set(target);
    const std::size_t part = partAt(target);
    if (loaded_ == part) {
        player_.seek(target - partStart(part));
        finishSeek(target);
        return;
    }
    startTimer(seekTimer_, seekTimedOut, isSeeking);
    tasks_.spawn(moveTo(target, generation_, seekGeneration_));
}

Task<void> SavedAudioPlayback::moveTo(double target, std::uint64_t generation, std::uint64_t seekGeneration) {
    const std::size_t part = partAt(target);
    const bool loaded = co_await loadPart(part, generation, seekGeneration);
    if (!loaded) co_return;
    player_.seek(target - partStart(part));
    finishSeek(target);
}

void SavedAudioPlayback::finishSeek(double target) {
    loop_.cancel(seekTimer_);
    seekTimer_ = 0;
    isSeeking.set(false);
    // Moving to the very end only pauses there. It does not go through reachEnd(), so it leaves no
    // receipt.
    if (target >= upperBound()) {
        wantsPlayback_ = false;
        isPlaying.set(false);
        player_.pause();
    } else if (wantsPlayback_) {
        playFrom(target);
    }
}

// The loaded part plays from `target` on the time line; a passage's end stops it.
void SavedAudioPlayback::playFrom(double target) {
    // Reached when playback is resumed while the next part still loads; nextPart() then starts it,
    // as the wish is set.
    if (!loaded_) return;
    const double start = partStart(*loaded_);
    player_.setRate(rate.get());
    const std::optional<SavedAudioSource>& playing = source.get();
    // Only a passage or the last part gets a stop time, counted within the file: with parts of 60
    // and 40 seconds, playing from 75 asks for 15 up to 40. An earlier part runs out by itself and
    // partEnded() moves on.
    const bool endsInPart = playing->segment || *loaded_ + 1 == files_.size();
    player_.play(target - start, endsInPart ? std::optional(upperBound() - start) : std::nullopt);
    isPlaying.set(true);
}

void SavedAudioPlayback::setRate(float value) {
    if (std::ranges::find(rates, value) == rates.end()) return;
    rate.set(value);
    // Otherwise the speed is only remembered, and playFrom() applies it at the next start.
    if (wantsPlayback_ && !isLoading.get() && !isSeeking.get()) player_.setRate(value);
}

// Reports during a load or seek are dropped, as they could pull the position away from the target
// already shown.
void SavedAudioPlayback::reported(double seconds) {
    if (isLoading.get() || isSeeking.get() || !loaded_ || !source.get() || !std::isfinite(seconds)) return;
    const double at = partStart(*loaded_) + seconds;
    position.set(std::clamp(at, lowerBound(), upperBound()));
    if (at >= upperBound() - kEndReached) reachEnd(at);
}

void SavedAudioPlayback::partEnded() {
    // isPlaying is already false when reported() has noticed the end, so a following end event
    // does not finish the source twice.
    if (!source.get() || isLoading.get() || isSeeking.get() || !isPlaying.get() || !loaded_) return;
    if (!source.get()->segment && *loaded_ + 1 < files_.size()) {
        // Taking a new seek number lets a seek made during this load overtake it.
        tasks_.spawn(nextPart(*loaded_ + 1, generation_, ++seekGeneration_));
        return;
    }
    reachEnd(upperBound());
}

// The recording's next part goes on where the last one ended.
Task<void> SavedAudioPlayback::nextPart(std::size_t next, std::uint64_t generation, std::uint64_t seekGeneration) {
    const bool loaded = co_await loadPart(next, generation, seekGeneration);
    // A pause during the load leaves the part loaded but silent.
    if (!loaded || !wantsPlayback_) co_return;
    const double start = partStart(next);
    position.set(start);
    playFrom(start);
}

void SavedAudioPlayback::reachEnd(double at) {
    position.set(std::min(at, upperBound()));
    wantsPlayback_ = false;
    isPlaying.set(false);
    player_.pause();
    const SavedAudioSource& playing = *source.get();
    if (!playing.segment) return;
    const Receipt receipt{playing.meetingID, *playing.segment, playing.fileVersion};
    const auto held = receipts_.find(playing.segment->id);
    // Playing the same passage of the same file version again changes nothing, so evidenceRevision
    // stays put. Another version replaces the receipt held under that id.
    if (held != receipts_.end() && held->second == receipt) return;
    receipts_.insert_or_assign(playing.segment->id, receipt);
    evidenceRevision.set(evidenceRevision.get() + 1);
}

// The callback keeps references to the timer and the flag, so both must be members. It fails the
// request only if both generations are unchanged and the flag still shows the work as unfinished.
void SavedAudioPlayback::startTimer(MainLoop::TimerID& timer, std::string_view message, const Published<bool>& flag) {
    timer = loop_.after(timeout_, MainLoop::Precision::coarse,
                        [this, &timer, &flag, message, generation = generation_, seekGeneration = seekGeneration_] {
                            timer = 0;
                            if (generation != generation_ || seekGeneration != seekGeneration_ || !flag.get()) return;
                            fail(message);
                        });
}

void SavedAudioPlayback::cancelTimers() {
    loop_.cancel(loadTimer_);
    loop_.cancel(seekTimer_);
    loadTimer_ = 0;
    seekTimer_ = 0;
}

std::string SavedAudioPlayback::openFailure(const AudioPlayerError& error) const {
    // A desktop without sound output is no fault of the file: its own sentence says what to do.
    if (error.kind == AudioPlayerError::Kind::noOutput) return error.message();
    return std::string(files_.size() > 1 ? couldNotOpenEveryPart : couldNotPlay);
}

// Keeps source, unlike stop(), so the failed request stays visible beside its error. Raising
// generation_ makes a load still running end without effect.
void SavedAudioPlayback::fail(std::string_view message) {
    ++generation_;
    cancelTimers();
    wantsPlayback_ = false;
    isLoading.set(false);
    isSeeking.set(false);
    isPlaying.set(false);
    player_.pause();
    loaded_.reset();
    error.set(std::string(message));
}

void SavedAudioPlayback::stop() {
    ++generation_;
    cancelTimers();
    player_.pause();
    loaded_.reset();
    files_.clear();
    lengths_.clear();
    source.set(std::nullopt);
    isLoading.set(false);
    isSeeking.set(false);
    isPlaying.set(false);
    wantsPlayback_ = false;
    position.set(0);
    duration.set(0);
    error.set(std::nullopt);
}

// The whole segment is compared, not just its id, so a passage that has since changed under the
// same id does not count.
bool SavedAudioPlayback::hasPlaybackReceipt(const TranscriptSegment& segment, const UUID& meetingID) const {
    const auto found = receipts_.find(segment.id);
    return found != receipts_.end() && found->second.meetingID == meetingID && found->second.segment == segment;
}

bool SavedAudioPlayback::wasPlayed(const TranscriptSegment& segment, const UUID& meetingID,
                                   const std::optional<SavedAudioVersion>& version) const {
    // at() cannot throw here, as the first test has found the id. An absent version matches only a
    // receipt without one.
    return hasPlaybackReceipt(segment, meetingID) && receipts_.at(segment.id).fileVersion == version;
}

// Returns copies in the order of the passage ids, not in the order they were played.
std::vector<SavedAudioPlayback::Receipt> SavedAudioPlayback::playedPassages(const UUID& meetingID) const {
    std::vector<Receipt> found;
    for (const auto& [id, receipt] : receipts_) {
        if (receipt.meetingID == meetingID) found.push_back(receipt);
    }
    return found;
}

void SavedAudioPlayback::forgetPlayedPassages() {
    if (receipts_.empty()) return;
    receipts_.clear();
    evidenceRevision.set(evidenceRevision.get() + 1);
}

}  // namespace nolt
