// One row of the live transcript panel: a passage one source's recognizer heard (final once
// the recognizer settled it) or a notice the live transcript shows, with its times in seconds
// from the start of the live session, and its stable identity: "<source>-<start>" for a final
// passage, "<source>-volatile" for the one still being recognized, "notice-<n>" for a notice.
// A plain value.
#pragma once

#include <optional>
#include <string>

#include "core/model/AudioArtifact.h"

namespace nolt {

struct LiveTranscriptRow {
    enum class Kind { passage, notice };

    std::string id;
    Kind kind = Kind::passage;
    // For a passage: the track it was heard on, and whether it is final.
    std::optional<AudioArtifact::Source> source;
    bool isFinal = false;
    double start = 0;
    double end = 0;
    std::string text;

    bool operator==(const LiveTranscriptRow&) const = default;
};

}  // namespace nolt
