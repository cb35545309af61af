// Builds the neutral export document (MeetingExportDocument) of one meeting: the full notes
// export (`notes`) that the PDF and Word exports render, and the confirmed-notes export
// (`confirmedNotes`) of the package that carries one audio clip per confirmed statement.
//
// Each statement of the AI notes is shown in one of three states read from the meeting alone:
// flagged (its text starts with NoteDocument::unsupportedFlag), confirmed (not flagged, and
// `confirmedSegments` has a passage for its key) or unverified. Every text written is fixed
// English. The builders report nothing: what cannot be matched is left out, and the same
// meeting and options always give the same document.
//
// Speaker names come from the meeting's speaker roster, handed in as a function, so that a
// passage reads as it does in the meeting's detail ("You", "Them" or the person's name for the
// side); without one every passage is labelled by its capture source ("Mic", "System audio").
//
// Pure functions of their arguments: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/model/Meeting.h"
#include "core/notes/MeetingExportDocument.h"
#include "core/notes/NotesDefaults.h"
#include "core/transcript/TranscriptLineHeads.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::MeetingExport {

struct Options {
    // The meeting's date as the caller formatted it (long style, no time): the subtitle's start.
    std::string dateText;
    // The user's name, so that the roster labels the user's own voice or track with it.
    std::optional<std::string> yourName;
    // Whether `notes` adds the transcript section.
    bool includeTranscript = NotesDefaults::MeetingExportOptions::includeTranscript;

    bool operator==(const Options&) const = default;
};

// What the exports read of the meeting's speaker roster.
struct Speakers {
    struct Named {
        std::string name;
        int passageCount = 0;
    };
    // The speakers a person named, in roster order.
    std::vector<Named> named;
    // Passages whose attribution is uncertain.
    std::set<UUID> uncertain;
    // Passages the roster gives to one speaker without uncertainty, with that speaker's name.
    std::map<UUID, std::string> names;
    // The meeting's sides with their shown names (MeetingSpeakers::sides), by which an uncertain
    // passage and the lines of the transcript text are named.
    std::vector<TranscriptLineHeads::Side> sides;
};

// The roster of a meeting for the user's name and the passages in meeting order.
using SpeakerRoster = std::function<Speakers(const Meeting& meeting, const std::optional<std::string>& yourName,
                                             const std::vector<TranscriptSegment>& ordered)>;

inline constexpr std::string_view unverifiedMarker = "\u26A0\uFE0E unverified";
inline constexpr std::string_view flaggedMarker = "\u2717 marked not supported by the recording";

// The full notes export: an unverified-statements note, the annotated AI notes, decisions and
// action items, the person's notes, questions and answers, the transcript (when the options
// ask for it) and the attachments, each section only when it has content.
MeetingExportDocument notes(const Meeting& meeting, const Options& options, const SpeakerRoster& roster = {});

// The confirmed-notes export: every confirmed statement with the passage it was checked
// against and its clip name from `clips` (statement key to file name), then the statements
// nobody checked.
MeetingExportDocument confirmedNotes(const Meeting& meeting, const Options& options,
                                     const std::map<std::string, std::string>& clips, const SpeakerRoster& roster = {});

// The confirming passage of each confirmed statement key: of the live links, the last one per
// key whose passage's recording the meeting still lists (removed or not).
std::map<std::string, TranscriptSegment> confirmedSegments(const Meeting& meeting);

// Paragraphs of a text separated by empty lines, each trimmed, single line feeds made spaces.
std::vector<MeetingExportDocument::Block> paragraphs(std::string_view text);

}  // namespace nolt::MeetingExport
