// Carries out one assistant change request on the values it is handed: a meeting in memory or,
// for a vocabulary term that names no meeting, the library-wide settings. It returns what it
// did (a one-sentence summary and the values undo needs) or refuses with a sentence for the
// assistant, deciding every refusal before it changes anything. It also tells whether an
// applied change, as the audit log recorded it, still holds, and undoes it.
//
// Checks run in this order: validation, the meeting named, the allow-changes switch, then the
// kind's own tests. Undo takes away only what the request added: the evidence link or the term
// note it created (found by their ids, so a note of the same spelling that the person made
// stays), the tag while the list holds exactly the requested spelling, and the vocabulary
// entries equal to the word it appended (it appended only when no entry folded alike). A
// statement confirmed at an assistant's request carries who asked in its evidence link
// (`confirmedByAssistant`), so that no reader takes it for a person's own check.
//
// Pure functions over values: no files, no clock, no saving; the caller stamps and saves.
// Any thread.
#pragma once

#include "core/assistant/AssistantAuditLog.h"
#include "core/assistant/AssistantRequest.h"
#include "core/assistant/AssistantRequestRejection.h"
#include "core/base/Timestamp.h"
#include "core/model/Meeting.h"
#include "core/model/SyncedPreferences.h"
#include "core/model/TranscriptSegment.h"

#include <cstddef>
#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::AssistantRequestApplier {

inline constexpr std::size_t maximumVocabularyEntries = 100;

struct Change {
    std::string summary;
    std::optional<std::string> previousValue;
    // What the change set or added, by which undo finds it; absent when nothing changed.
    std::optional<std::string> newValue;
    bool operator==(const Change&) const = default;
};

using AudioAvailable = std::function<bool(const TranscriptSegment&)>;

// The sentence of a request applied while the person has changes by assistants turned off.
inline constexpr std::string_view kChangesOffReason =
    "Changes by assistants are turned off in Nolt, so the request was not applied.";

// `changesAllowed` is the allow-changes switch at the moment of applying: a request filed while
// it was on, or put into the queue by anything else, is refused while it is off.
[[nodiscard]] std::expected<Change, AssistantRequestRejection> apply(const AssistantRequest& request, Meeting& meeting,
                                                                     Timestamp now, bool changesAllowed,
                                                                     const AudioAvailable& audioAvailable = nullptr);
[[nodiscard]] std::expected<Change, AssistantRequestRejection> apply(const AssistantRequest& request,
                                                                     SyncedPreferences& settings, bool changesAllowed);

bool canUndo(const AssistantAuditLog::Entry& entry, const Meeting& meeting);
bool canUndo(const AssistantAuditLog::Entry& entry, const SyncedPreferences& settings);
bool undo(const AssistantAuditLog::Entry& entry, Meeting& meeting);
bool undo(const AssistantAuditLog::Entry& entry, SyncedPreferences& settings);

struct Insertion {
    std::string notes;
    // The heading of the existing section the Markdown went under, as the notes spell it.
    std::optional<std::string> heading;
};
// `markdown` at the end of the section named `section` (created when missing) or of the notes.
Insertion insert(std::string_view markdown, const std::optional<std::string>& section, std::string_view notes);

}  // namespace nolt::AssistantRequestApplier
