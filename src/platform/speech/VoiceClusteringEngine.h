// Nolt's own offline diarization engine, which needs no model file: it finds speech by frame
// energy, describes each second of speech (every half second) by the mean and spread of its
// voice features (VoiceFeatures, normalised over the recording), joins those windows into
// voices by average-linkage clustering on cosine distance until the closest two voices are
// further apart than a threshold, and gives each speech frame the voice of its nearest window.
// Stretches of one voice separated by less than half a second of silence are joined; speaker
// labels are "S1", "S2", ... in order of first appearance.
//
// One call at a time.
#pragma once

#include "platform/speech/SpeakerDiarizationEngine.h"
#include "platform/speech/VoiceFeatures.h"

namespace nolt {

class VoiceClusteringEngine final : public SpeakerDiarizationEngine {
public:
    struct Settings {
        // Cosine distance above which two voices stay apart.
        double mergeDistance = 0.3;
        // A frame is speech when its energy is within this many natural-log units of the loud
        // end of the recording (the 95th percentile) and above the silence floor.
        double speechRange = 7.0;
        double silenceFloor = -18.0;  // about -78 dBFS
    };

    VoiceClusteringEngine() = default;
    explicit VoiceClusteringEngine(Settings settings) : settings_(settings) {}

    std::vector<SpeakerSegment> diarize(std::span<const float> samples, std::stop_token stop) override;
    // The same over voice features already made (by VoiceFeatures::frames or a stream), with
    // times counted from the first frame's start: for audio whose features are kept.
    std::vector<SpeakerSegment> diarizeFrames(std::span<const VoiceFeatures::Frame> frames,
                                              const std::stop_token& stop) const;

private:
    Settings settings_;
};

}  // namespace nolt
