// One count of the opt-in anonymous usage report that processing and recording make: a
// transcription or a note writing finished (with the kind of engine or writer, and whether it
// succeeded), a recording finished (and whether it needs the person's attention), or a calendar
// connection attempt ended (with its source and "success", "cancelled" or "failure"). Plain
// values; the kinds are the report's own tokens.
#pragma once

#include <string_view>

#include "core/model/AIProvider.h"

namespace nolt {

struct UsageMetricEvent {
    enum class Kind { transcriptionFinished, notesFinished, recordingFinished, calendarConnection };

    Kind kind = Kind::recordingFinished;
    // The engine ("apple", "parakeet", "ollama", "api") or writer ("local", "subscription",
    // "api") kind, or the calendar source ("apple" for this computer's, "google", "microsoft");
    // empty for a recording.
    std::string_view engine;
    bool success = true;
    bool needsAttention = false;
    // A calendar connection's outcome.
    std::string_view outcome;

    static UsageMetricEvent transcriptionFinished(AIProvider provider, bool success);
    static UsageMetricEvent notesFinished(AIProvider provider, bool success);
    static UsageMetricEvent recordingFinished(bool needsAttention);
    static UsageMetricEvent calendarConnection(std::string_view provider, std::string_view outcome);

    bool operator==(const UsageMetricEvent&) const = default;
};

// The transcription engine kind of a provider.
std::string_view engineKind(AIProvider provider);
// The writer kind of a provider.
std::string_view writerKind(AIProvider provider);

}  // namespace nolt
