/*
 * Diarizes a recording in one queued job: diarize() prepares the engine, gives the job a shared
 * reference to it, and awaits the samples being read, run through the engine and passed to
 * turns(). The loaded engines sit in an array that prepare() fills and release() empties on the
 * caller's thread, while the job touches only its own reference. A failure comes back as one of
 * three kinds: no engine, a stopped task or an unreadable recording.
 */
#include "app/speech/LocalSpeakerDiarizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/async/Awaitables.h"
#include "core/base/BundleIdentifier.h"
#include "platform/speech/SpeechSamples.h"
#include "platform/speech/VoiceClusteringEngine.h"

namespace nolt {

namespace {

constexpr double kSampleRate = 16000;

// The enum's value is the index into engines_, which has 4 places, so a case valued 4 or more
// would reach past its end.
std::size_t slot(SpeakerEngine engine) { return static_cast<std::size_t>(engine); }

// The standard engine is Nolt's own voice clustering; the others have no model here.
std::unique_ptr<SpeakerDiarizationEngine> platformEngine(SpeakerEngine engine) {
    if (engine == SpeakerEngine::offlineVBx) return std::make_unique<VoiceClusteringEngine>();
    return nullptr;
}

// What one job hands back: the turns, or why the recording could not be read.
using Found = std::expected<std::vector<SpeakerTurn>, AudioFileError>;

}  // namespace

LocalSpeakerDiarizer::LocalSpeakerDiarizer(AudioFileOpener& audio, EngineMaker maker)
    : audio_(audio), maker_(std::move(maker)), queue_(BundleIdentifier::followedBy(".speakers")) {}

LocalSpeakerDiarizer::~LocalSpeakerDiarizer() = default;

std::expected<void, SpeakerDiarizationError> LocalSpeakerDiarizer::prepare(SpeakerEngine engine) {
    if (engines_[slot(engine)]) return {};
    // A given maker replaces the platform's choice entirely: when it returns null,
    // platformEngine() is not tried and the engine is reported as unavailable.
    std::unique_ptr<SpeakerDiarizationEngine> made = maker_ ? maker_(engine) : platformEngine(engine);
    if (!made) return std::unexpected(SpeakerDiarizationError{SpeakerDiarizationError::Kind::unavailable, engine, {}});
    engines_[slot(engine)] = std::move(made);
    return {};
}

void LocalSpeakerDiarizer::release(SpeakerEngine engine) { engines_[slot(engine)].reset(); }

bool LocalSpeakerDiarizer::isLoaded(SpeakerEngine engine) const { return engines_[slot(engine)] != nullptr; }

bool LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine engine) { return engine == SpeakerEngine::offlineVBx; }

Task<std::expected<std::vector<SpeakerTurn>, SpeakerDiarizationError>> LocalSpeakerDiarizer::diarize(
    std::filesystem::path file, SpeakerEngine engine) {
    std::expected<void, SpeakerDiarizationError> prepared = prepare(engine);
    if (!prepared) co_return std::unexpected(prepared.error());

    // The job keeps its own reference: a release meanwhile affects only later calls.
    auto job = [audio = &audio_, file = std::move(file),
                diarizer = engines_[slot(engine)]](std::stop_token stop) -> Found {
        auto samples = SpeechSamples::read(*audio, file, kSampleRate);
        if (!samples) return std::unexpected(samples.error());
        // 48000 samples make 3 seconds; an empty recording makes 0, for which turns() returns
        // nothing.
        const double duration = static_cast<double>(samples->size()) / kSampleRate;
        return turns(diarizer->diarize(*samples, stop), duration);
    };
    Found found = co_await runOn(queue_, std::move(job));
    // Asked before the job's outcome is looked at, so a stop wins over both a read error and
    // finished turns.
    const bool stop = co_await cancelled();
    if (stop) co_return std::unexpected(SpeakerDiarizationError{SpeakerDiarizationError::Kind::stopped, engine, {}});
    if (!found) {
        co_return std::unexpected(SpeakerDiarizationError{SpeakerDiarizationError::Kind::audio, engine, found.error()});
    }
    co_return std::move(*found);
}

std::vector<SpeakerTurn> LocalSpeakerDiarizer::turns(const std::vector<SpeakerSegment>& segments, double duration) {
    std::vector<SpeakerTurn> result;
    if (!std::isfinite(duration) || duration <= 0) return result;
    for (const SpeakerSegment& segment : segments) {
        const double start = std::clamp(segment.start, 0.0, duration);
        const double end = std::clamp(segment.end, 0.0, duration);
        // In a recording of 10 seconds, a stretch from 8 to 12 has become 8 to 10, while one from
        // 11 to 12 has become 10 to 10 and is dropped. NaN passes through the clamp and is caught
        // here, which also keeps the sort's comparisons consistent.
        if (!std::isfinite(start) || !std::isfinite(end) || !(start < end)) continue;
        std::optional<float> quality;
        if (segment.quality && std::isfinite(*segment.quality)) quality = segment.quality;
        result.push_back(SpeakerTurn{segment.speakerID, start, end, quality});
    }
    std::stable_sort(result.begin(), result.end(), [](const SpeakerTurn& left, const SpeakerTurn& right) {
        if (left.startSeconds != right.startSeconds) return left.startSeconds < right.startSeconds;
        return left.speakerID < right.speakerID;
    });
    return result;
}

}  // namespace nolt
