// Where a meeting stands in its life, computed from its stored state (MeetingStatus::phase), with
// the short label shown for each phase. Not stored. A plain value: any thread.
#pragma once

#include <string_view>

namespace nolt {

class MeetingPhase {
public:
    enum Value {
        prepare,     // "Ready to capture"
        capture,     // "Recording"
        transcribe,  // "Audio to process"
        processing,  // "Creating notes"
        write,       // "Ready to shape"
        review,      // "Ready to review"
        recover,     // "Needs attention"
        noSpeech,    // "No speech detected"
    };

    constexpr MeetingPhase(Value value) : value_(value) {}
    constexpr Value value() const { return value_; }
    std::string_view label() const;

    friend constexpr bool operator==(MeetingPhase, MeetingPhase) = default;

private:
    Value value_;
};

}  // namespace nolt
