// The rows the ask window lists, as plain texts: the instant results flattened into section
// headers, meeting cards and evidence items, and the numbered sources of a written answer or
// of a pending send. Each row keeps what its buttons act on (the evidence, the meeting).
// Pure functions over the ask model's values; the main thread (they ask the model whether a
// passage can play).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/ask/LibraryAskTexts.h"
#include "core/ask/AskEvidence.h"
#include "core/ask/InstantAnswer.h"
#include "core/ask/LibraryAskPrompt.h"

namespace nolt {

class LibraryAskModel;

struct AskRow {
    enum class Kind { section, meeting, item, source };
    std::string id;
    Kind kind = Kind::item;
    // A section's title, a meeting's title, an item's text.
    std::string title;
    // A section's item count; a meeting's date; "From <name> · reference material, not speech".
    std::string detail;
    // A meeting's tags ("1:1", "Demo"), a source's "<meeting> · <date>".
    std::vector<std::string> tags;
    std::string symbol;
    LibraryAskTexts::Label badge;
    // The passage line: time, speaker, the statement's confirmation note and its quoted text.
    bool hasPassage = false;
    std::string passageTime;
    std::string passageSpeaker;
    std::optional<LibraryAskTexts::Label> passageNote;
    std::string quote;
    bool canPlay = false;
    bool playing = false;
    std::string playHelp;
    std::string openHelp;
    // A source's number and whether the model cited it.
    int number = 0;
    bool cited = false;
    std::optional<AskEvidence> evidence;
    std::optional<UUID> meetingID;
    bool operator==(const AskRow&) const = default;
};

namespace AskRows {

std::vector<AskRow> results(const InstantAnswer& answer, const LibraryAskModel& model, std::string_view locale);
std::vector<AskRow> sources(const LibraryAskPrompt::Built& built, const std::vector<std::int64_t>& cited,
                            const LibraryAskModel& model, std::string_view locale);
// "Mar 4, 2026" in the person's locale and zone.
std::string day(Timestamp date, std::string_view locale);

}  // namespace AskRows

}  // namespace nolt
