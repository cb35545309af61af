// One count of the opt-in anonymous usage report that processing and recording make: a
// transcription or a note writing finished (with the kind of engine or writer, and whether it
// succeeded), or a recording finished (and whether it needs the person's attention). Plain
// values; the kinds are the report's own tokens.
#pragma once

#include <string_view>

#include "core/model/AIProvider.h"

namespace nolt {

struct UsageMetricEvent {
    enum class Kind { transcriptionFinished, notesFinished, recordingFinished };

    Kind kind = Kind::recordingFinished;
    // The engine ("apple", "parakeet", "ollama", "api") or writer ("local", "subscription",
    // "api") kind; empty for a recording.
    std::string_view engine;
    bool success = true;
    bool needsAttention = false;

    static UsageMetricEvent transcriptionFinished(AIProvider provider, bool success);
    static UsageMetricEvent notesFinished(AIProvider provider, bool success);
    static UsageMetricEvent recordingFinished(bool needsAttention);

    bool operator==(const UsageMetricEvent&) const = default;
};

// The transcription engine kind of a provider.
std::string_view engineKind(AIProvider provider);
// The writer kind of a provider.
std::string_view writerKind(AIProvider provider);

}  // namespace nolt
