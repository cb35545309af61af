// Where one audio source's live transcript stands, and what the speech engine can do for the
// recording's language. Plain values.
#pragma once

#include <string>

#include "app/live/LivePauseReason.h"

namespace nolt {

struct LiveTranscriptPhase {
    enum class Kind { off, starting, live, paused, stopping, stopped };

    Kind kind = Kind::off;
    // Why, when paused.
    LivePauseReason reason;

    static LiveTranscriptPhase of(Kind kind) { return {kind, {}}; }
    static LiveTranscriptPhase paused(LivePauseReason reason) { return {Kind::paused, std::move(reason)}; }
    bool is(Kind other) const { return kind == other; }

    bool operator==(const LiveTranscriptPhase& other) const {
        return kind == other.kind && (kind != Kind::paused || reason == other.reason);
    }
};

struct LiveModelAvailability {
    // unavailable: this computer cannot run a live recognizer at all.
    enum class Kind { ready, unavailable, unsupported };

    Kind kind = Kind::ready;
    // The language identifier, when unsupported.
    std::string language;

    bool operator==(const LiveModelAvailability&) const = default;
};

}  // namespace nolt
