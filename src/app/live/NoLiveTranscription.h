// The live transcript of a machine without a live recognizer: it makes no engine, so a
// recording starts nothing live. Any thread; it holds nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/live/LiveTranscription.h"

namespace nolt {

class NoLiveTranscription final : public LiveTranscription {
public:
    bool makesEngine(std::string_view) override { return false; }
    void begin(Timestamp, std::string, MeetingCaptureMode) override {}
    std::int64_t session() const override { return 0; }
    std::optional<Timestamp> sessionStartedAt() const override { return std::nullopt; }
    std::shared_ptr<LiveAudioReceiver> router() override { return nullptr; }
    void setCaptureMode(MeetingCaptureMode) override {}
    void setEnabled(bool) override {}
    Task<void> stop(std::int64_t) override { co_return; }
};

}  // namespace nolt
