// The sound server as the app sees it when none answered at launch: no devices, no streams, no
// events, and every recording and module request fails with noServer, so a start says why it
// cannot record instead of the app refusing to open. Stateless: any thread.
#pragma once

#include "platform/audio/AudioSystem.h"

namespace nolt {

class AbsentAudioSystem final : public AudioSystem {
public:
    AudioRoute route() const override { return {}; }
    std::vector<AudioDevice> inputs() const override { return {}; }
    [[nodiscard]] std::expected<void, AudioError> setDefaultInput(const std::string&) override {
        return std::unexpected(noServer());
    }
    std::vector<AudioStreamInfo> playbackStreams() const override { return {}; }
    std::vector<AudioStreamInfo> recordingStreams() const override { return {}; }
    [[nodiscard]] std::expected<std::unique_ptr<RecordingStream>, AudioError> openRecording(const AudioInput&,
                                                                                            AudioFormat,
                                                                                            BlockHandler) override {
        return std::unexpected(noServer());
    }
    std::unique_ptr<AudioSubscription> events(AudioEventHandler) override {
        return std::make_unique<AudioSubscription>();
    }
    [[nodiscard]] std::expected<std::uint32_t, AudioError> loadModule(const std::string&, const std::string&) override {
        return std::unexpected(noServer());
    }
    [[nodiscard]] std::expected<void, AudioError> unloadModule(std::uint32_t) override {
        return std::unexpected(noServer());
    }
    [[nodiscard]] std::expected<std::vector<AudioModule>, AudioError> modules() override {
        return std::unexpected(noServer());
    }

private:
    static AudioError noServer() { return AudioError{.kind = AudioError::Kind::noServer, .detail = {}}; }
};

}  // namespace nolt
