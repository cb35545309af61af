/*
 * Drives one timed test recording from its folder to a report, and plays the recorded tracks back.
 * run() is a coroutine that shows its progress through the published fields. While it is
 * suspended, other calls steer it by flags: requestStop ends the countdown and discardWhenDone_
 * has finish() clear the result. Playbacks are separate tasks, told apart by the playback_
 * counter. A pass that ends before the fingerprint is known waits in unremembered_ until
 * fingerprintKnown() or a later run.
 */
#include "app/pipeline/AudioCheck.h"

#include "app/capture/AudioCheckFolder.h"
#include "app/pipeline/AudioCheckResult.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

constexpr std::string_view kPlayDidNotStart = "Could not play the test recording.";

std::string playFailure(const AudioArtifact::Source& source, std::string_view reason) {
    return "Could not play the " + source.rawValue + " test: " + std::string(reason);
}

}  // namespace

// tasks_ is the last member, so it is built after services_, whose loop it takes, and destroyed
// first, while the services its tasks use still exist.
AudioCheck::AudioCheck(Services services, std::optional<AudioCheckReceipt> stored)
    : receipt(std::move(stored)), services_(std::move(services)), tasks_(services_.loop) {}

int AudioCheck::removeLeftovers() { return AudioCheckFolder::removeLeftovers(services_.files, services_.temporary); }

Task<void> AudioCheck::run() {
    if (running.get() || services_.busy()) co_return;
    // Has to come before running is set: during a run discard() only postpones itself, and the
    // previous folder would then be replaced below without being removed.
    discard();
    unremembered_.reset();

    std::expected<AudioCheckFolder::Folder, FileError> made =
        AudioCheckFolder::create(services_.files, services_.temporary);
    std::optional<std::filesystem::path> folder;
    std::unique_ptr<AudioCheckSession> session;
    if (made) {
        folder = made->path;
        folder_ = std::move(*made);
        session = services_.makeSession(*folder);
    }
    running.set(true);
    requestStop = false;
    discardWhenDone_ = false;
    secondsRemaining.set(checkSeconds);
    error.set(std::nullopt);
    const std::optional<AudioRoute> start = services_.refreshRoute();

    std::expected<void, std::string> started =
        made ? std::expected<void, std::string>() : std::unexpected(made.error().message());
    if (started) {
        started = co_await session->start();
    }
    if (!started) {
        error.set(started.error());
        AudioCheckStore::forget(services_.defaults);
        receipt.set(std::nullopt);
        finish();
        co_return;
    }

    // A started session implies that the folder was made, so folder holds a value from here on.
    AudioCheckResult::Inputs inputs{.folder = *folder, .routeAtStart = start};
    // A stop asked for while start() was suspended skips the countdown, but the session is still
    // stopped and judged below.
    if (!requestStop) {
        secondsRemaining.set(checkSeconds);
        // With 8 seconds the display shows 8, then 7 after the first tick and 1 after the seventh;
        // the eighth leaves the loop and finish() shows 0.
        for (int tick = 1;; ++tick) {
            co_await sleepFor(1.0, MainLoop::Precision::precise);
            health.set(session->snapshot());
            // Once true it stays true, so a route that changes and changes back within the check
            // still counts as changed.
            inputs.routeChanged =
                inputs.routeChanged || AudioCheckResult::routeChanged(start, services_.refreshRoute());
            if (health.get()->streamError || tick == checkSeconds || requestStop) break;
            secondsRemaining.set(checkSeconds - tick);
        }
    }

    inputs.artifacts = co_await session->stop();
    inputs.routeAtEnd = services_.refreshRoute();
    inputs.routeChanged = inputs.routeChanged || AudioCheckResult::routeChanged(start, inputs.routeAtEnd);
    inputs.finalHealth = session->snapshot();
    health.set(inputs.finalHealth);
    inputs.engine = session->engine();
    inputs.fallbackNotice = session->fallbackNotice();
    report.set(AudioCheckResult::report(inputs, services_.probe));
    const Timestamp endedAt = services_.clock.now();
    const std::optional<std::string> fingerprint = services_.fingerprint();
    receipt.set(AudioCheckStore::remember(services_.defaults, *report.get(), fingerprint, *inputs.routeAtEnd, endedAt));
    // Copies the report because finish() may clear the published one on the next line.
    if (!fingerprint && report.get()->passed()) unremembered_ = Unremembered{*report.get(), endedAt};
    finish();
}

void AudioCheck::fingerprintKnown() {
    const std::optional<std::string> fingerprint = services_.fingerprint();
    if (!unremembered_ || !fingerprint) return;
    const Unremembered passed = std::move(*unremembered_);
    // Moving out of an optional leaves it engaged, so the reset is what keeps a second call from
    // storing the same pass again.
    unremembered_.reset();
    receipt.set(AudioCheckStore::remember(services_.defaults, passed.report, fingerprint, services_.refreshRoute(),
                                          passed.endedAt));
}

void AudioCheck::forgetReceipt() {
    unremembered_.reset();
    receipt.set(std::nullopt);
}

// running has to be false before discard() is called, or discard() would postpone itself again and
// the result would stay.
void AudioCheck::finish() {
    running.set(false);
    secondsRemaining.set(0);
    if (discardWhenDone_) discard();
}

void AudioCheck::discard() {
    if (running.get()) {
        requestStop = true;
        discardWhenDone_ = true;
        return;
    }
    stopPlayback();
    if (folder_) (void)services_.files.removeTree(folder_->path);
    folder_.reset();
    report.set(std::nullopt);
    health.set(std::nullopt);
    error.set(std::nullopt);
}

void AudioCheck::removeRecordings() {
    stopPlayback();
    if (folder_) (void)services_.files.removeTree(folder_->path);
    folder_.reset();
}

void AudioCheck::playTrack(const AudioArtifact::Source& source) {
    if (playingSource.get() == source) {
        stopPlayback();
        return;
    }
    const CaptureDiagnosticTrack* track = report.get() ? report.get()->track(source) : nullptr;
    if (!track || !track->file) return;
    // Raises playback_ before its value is handed to the new task; the other way round the task
    // would find itself outdated and never play.
    stopPlayback();
    tasks_.spawn(playUntilEnd(*track->file, source, playback_));
}

Task<void> AudioCheck::playUntilEnd(std::filesystem::path file, AudioArtifact::Source source,
                                    std::uint64_t generation) {
    std::shared_ptr<AudioPlayer> player = services_.makePlayer();
    std::expected<double, AudioPlayerError> length = co_await player->load(file);
    // Loading suspends, and a stop or another track may have come meanwhile; the stale player is
    // then dropped without a sound or an error.
    if (generation != playback_) co_return;
    if (length) player->play(0);
    if (!length || !player->isPlaying()) {
        error.set(playFailure(source, length ? std::string(kPlayDidNotStart) : length.error().message()));
        co_return;
    }
    player_ = player;
    playingSource.set(source);
    // A track of 8.0 s is ended after 8.2 s, unless the counter has moved on and the player now
    // belongs to a later playback.
    co_await sleepFor(*length + playbackTail, MainLoop::Precision::precise);
    if (generation == playback_) stopPlayback();
}

void AudioCheck::stopPlayback() {
    ++playback_;
    if (player_) player_->pause();
    player_.reset();
    playingSource.set(std::nullopt);
}

}  // namespace nolt
