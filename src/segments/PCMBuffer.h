// A buffer of 32-bit floating-point audio frames at one sample rate, planar (one buffer per
// channel) or interleaved (one buffer of all channels, frame by frame): what a capture hands
// a segment writer. Copies share their samples, as the platform's audio buffers are shared
// references, so passing a buffer on never copies audio. One thread at a time per buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace nolt {

class PCMBuffer {
public:
    enum class Layout { planar, interleaved };

    // `frames` frames of silence.
    PCMBuffer(double sampleRate, int channels, std::int64_t frames, Layout layout = Layout::planar);

    double sampleRate() const { return sampleRate_; }
    int channelCount() const { return channels_; }
    std::int64_t frameCount() const { return frames_; }
    Layout layout() const { return layout_; }

    // The buffers that hold the samples: one per channel when planar, one when interleaved.
    int bufferCount() const { return layout_ == Layout::planar ? channels_ : (channels_ > 0 ? 1 : 0); }
    std::span<float> buffer(int index);
    std::span<const float> buffer(int index) const;
    // Samples per frame in each buffer: 1 when planar, the channel count when interleaved.
    int samplesPerFrame() const { return layout_ == Layout::planar ? 1 : channels_; }

    // When the first frame was captured, in seconds on the source's clock (the host clock of
    // the capture), if the source stamped it. Writers compare these to find holes and jumps.
    std::optional<double> presentationTime() const { return presentationTime_; }
    void setPresentationTime(std::optional<double> seconds) { presentationTime_ = seconds; }

    // Whether `other` has the same rate, channel count and layout.
    bool sameFormat(const PCMBuffer& other) const;

private:
    double sampleRate_;
    int channels_;
    std::int64_t frames_;
    Layout layout_;
    std::optional<double> presentationTime_;
    std::shared_ptr<std::vector<float>> samples_;
};

}  // namespace nolt
