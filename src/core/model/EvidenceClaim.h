// One reviewable statement of a meeting's AI notes: its stable key, the kind of the section it
// stands in and its text as written. Records elsewhere (confirmations, follow-ups, reminder
// copies, the index's statement list) point at a statement by its key alone, so the key is
// made from the notes text only (NoteDocument builds it). A plain value for any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt {

struct EvidenceClaim {
    // Stored as the raw values "decision", "action" and "note".
    enum class Kind { decision, action, note };

    // "<kind raw value>|<normalized sentence>|<occurrence>", e.g. "decision|ship on friday.|0".
    std::string key;
    Kind kind = Kind::note;
    std::string text;

    static std::string_view rawValue(Kind kind);
    // The display word: "Decision", "Action", "Note".
    static std::string_view title(Kind kind);
    // The kind of a raw value; none for any other text.
    static std::optional<Kind> kindFromRawValue(std::string_view rawValue);

    bool operator==(const EvidenceClaim&) const = default;
};

}  // namespace nolt
