// What the bundle's readable note (MeetingArchive::markdown) takes from other subsystems: the
// evidence review of the notes' statements, the answered questions with their sources, and the
// speaker of each transcript passage. Each is a function that the caller hands in; an empty
// function gives nothing (no block, no speaker). standard() gives the meeting's speaker roster,
// evidence review and answered questions.
// The functions must be safe to call on the caller's thread. Copyable.
#pragma once

#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/model/TranscriptSegment.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace nolt::MeetingArchive {

// What the note shows of one passage's speaker.
struct PassageSpeaker {
    // The speaker roster marks the passage's speaker as uncertain.
    bool uncertain = false;
    // The roster's distinct name for the passage's speaker.
    std::optional<std::string> name;
    bool operator==(const PassageSpeaker&) const = default;
};

struct NoteServices {
    // A Markdown block about the meeting, or nothing; links point to files when asked.
    using MarkdownFunction = std::function<std::optional<std::string>(const Meeting& meeting, bool linksToFiles)>;
    // The speaker roster of the meeting over its passages in meeting-clock order (built without
    // the user's name), by passage identifier; passages without an entry show no speaker.
    using SpeakersFunction = std::function<std::unordered_map<UUID, PassageSpeaker>(
        const Meeting& meeting, const std::vector<TranscriptSegment>& orderedPassages)>;

    // "## Evidence review" and one line per statement, or nothing without statements.
    MarkdownFunction evidenceReview;
    // The answered questions with their "Sources to inspect:" lines, or nothing without questions.
    MarkdownFunction questionEvidence;
    SpeakersFunction speakers;

    static NoteServices standard();
};

}  // namespace nolt::MeetingArchive
