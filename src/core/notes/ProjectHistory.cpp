// Building the reviewed history of a scope and its Markdown.
#include "core/notes/ProjectHistory.h"

#include "core/diagnostics/NoltLink.h"
#include "core/model/MeetingTags.h"
#include "core/notes/MeetingBrief.h"
#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/text/Locales.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace nolt::ProjectHistory {

namespace {

// Two to the 63rd, one past the largest signed 64-bit integer. A double holds it exactly, so
// comparing with a strict "less than" is precise.
constexpr double kTwoToThe63 = 9223372036854775808.0;

// False for NaN, infinities and negative values; zero passes.
bool isUsableSeconds(double seconds) { return std::isfinite(seconds) && seconds >= 0 && seconds < kTwoToThe63; }

// Entries made by gathered() have passed the same test already, so the fallback text serves
// entries filled in some other way.
std::string timeText(double seconds) {
    return isUsableSeconds(seconds) ? MeetingBrief::clock(seconds) : std::string("Time unavailable");
}

// Looks at the passage's own times, before they are mapped to the meeting clock. The end must lie
// after the start, so a passage from 12.0 to 12.0 is refused.
bool hasUsableTimes(const TranscriptSegment& passage) {
    return std::isfinite(passage.startSeconds) && passage.startSeconds >= 0 && std::isfinite(passage.endSeconds) &&
           passage.startSeconds < passage.endSeconds;
}

// The kind a statement is listed as, or none when it is not listed.
std::optional<Kind> entryKind(const EvidenceClaim& claim) {
    // The question mark outranks the stored kind: a decision "Ship on Friday?" is listed as a
    // question, and so is a plain note ending that way. Only a '?' as the very last byte counts.
    // An action turned into a question here gets no follow-up details and no completed state in
    // gathered().
    if (claim.text.ends_with('?')) {
        return Kind::question;
    }
    switch (claim.kind) {
        case EvidenceClaim::Kind::decision: return Kind::decision;
        case EvidenceClaim::Kind::action: return Kind::action;
        case EvidenceClaim::Kind::note: return std::nullopt;
    }
    return std::nullopt;
}

// Unlike title(Kind), this heading also tells a completed action from a pending one.
std::string_view entryLabel(const Entry& entry) {
    switch (entry.kind) {
        case Kind::decision: return "Decision";
        case Kind::question: return "Question noted";
        case Kind::action: return entry.completed ? "Action \u00B7 Completed in Nolt" : "Action \u00B7 Pending in Nolt";
    }
    return {};
}

}  // namespace

// A folder scope needs more than an equal identifier: the callback must still give the folder a
// name. With an empty callback or a folder it no longer names, no meeting matches.
bool Scope::matches(const Meeting& meeting, const FolderNames& folders) const {
    if (const auto* folder = std::get_if<Folder>(&value)) {
        return meeting.folderID && *meeting.folderID == folder->id && folders && folders(folder->id).has_value();
    }
    if (const auto* tag = std::get_if<Tag>(&value)) {
        // A tag text that cannot be normalized matches nothing, rather than everything.
        const std::optional<std::string> normalized = MeetingTags::normalize(tag->text);
        if (!normalized) {
            return false;
        }
        // Both sides are folded before comparing, so tags that differ only in what folding removes
        // count as the same.
        const std::string wanted = TextFolding::folded(*normalized);
        return std::ranges::any_of(meeting.tags(),
                                   [&](const std::string& own) { return TextFolding::folded(own) == wanted; });
    }
    return std::get<Meetings>(value).ids.contains(meeting.id);
}

std::string Scope::title(const FolderNames& folders) const {
    if (const auto* folder = std::get_if<Folder>(&value)) {
        std::optional<std::string> name = folders ? folders(folder->id) : std::nullopt;
        return name ? std::move(*name) : std::string("Unavailable folder");
    }
    if (const auto* tag = std::get_if<Tag>(&value)) {
        // Shown as it was given, while matches() compares the normalized form.
        return "#" + tag->text;
    }
    return "Linked conversations";
}

std::string_view rawValue(Kind kind) {
    switch (kind) {
        case Kind::decision: return "decision";
        case Kind::action: return "action";
        case Kind::question: return "question";
    }
    return {};
}

std::string_view title(Kind kind) {
    switch (kind) {
        case Kind::decision: return "Decision";
        case Kind::action: return "Action";
        case Kind::question: return "Question noted";
    }
    return {};
}

// Tries the kinds against rawValue(), so the texts are spelled in one place; a new kind has to
// join this list too. The match is exact: "Decision" gives none.
std::optional<Kind> kindFromRawValue(std::string_view raw) {
    for (const Kind kind : {Kind::decision, Kind::action, Kind::question}) {
        if (rawValue(kind) == raw) {
            return kind;
        }
    }
    return std::nullopt;
}

// gathered() builds the same text to detect duplicates, so change both together.
std::string Entry::id() const { return meetingID.text() + ":" + claimKey; }

std::string Entry::link() const { return NoltLink::meeting(meetingID, seconds); }

std::string Entry::timestamp() const { return timeText(seconds); }

std::string Entry::planningText() const { return details ? NoteEvidence::plan(*details).text() : std::string(); }

namespace {

// These two overloads let gathered() walk the pointers from build() and the meetings from
// buildOrdered() with one body.
const Meeting& meetingAt(const Meeting* meeting) { return *meeting; }
const Meeting& meetingAt(const Meeting& meeting) { return meeting; }

// The entries of the meetings in scope (meetings or pointers to them), in their order.
template <class Meetings>
Result gathered(const Meetings& kept, const AudioTest& hasAudio, const BuildOptions& options) {
    Result result;
    // Set before any filter, so even a cancelled or cut result carries the full count of the
    // scope.
    result.meetingCount = static_cast<int>(kept.size());
    // A query of nothing but whitespace becomes empty and switches the search off.
    const std::string_view query = Whitespace::trimmed(options.query);
    const std::string locale = Locales::current();
    const TextFolding::FoldOptions searchFold{.locale = locale};
    // A limit of -5 becomes 0 and one of 5000 becomes 2000. The clamp comes before the cast, which
    // would turn a negative limit into a huge one.
    const auto cap = static_cast<std::size_t>(std::clamp(options.limit, 0, kLimit));
    std::unordered_set<std::string> taken;

    for (const auto& each : kept) {
        const Meeting* meeting = &meetingAt(each);
        if (options.isCancelled && options.isCancelled()) {
            return result;
        }
        // Most meetings have no notes, and empty notes hold no claims: no document to parse.
        if (meeting->enhancedNotes.empty()) {
            continue;
        }
        const NoteDocument document(meeting->enhancedNotes);
        // The passage's recording must be listed in the meeting, not be removed, and pass the
        // caller's test. An empty callback makes every passage unplayable, which leaves the result
        // without entries.
        const NoteEvidence::PassageAudioTest playable = [&](const TranscriptSegment& passage) {
            const auto recording = std::ranges::find(meeting->audio, passage.audioArtifactID, &AudioArtifact::id);
            return recording != meeting->audio.end() && !recording->isRemoved() && hasAudio &&
                   hasAudio(*meeting, passage);
        };
        for (const EvidenceClaim& claim : document.claims()) {
            // A flagged statement is dropped whatever its kind.
            const std::optional<Kind> kind = NoteDocument::isFlagged(claim) ? std::nullopt : entryKind(claim);
            if (!kind) {
                continue;
            }
            // Points into the meeting; the entry below stores its own copy.
            const FollowUpDetails* details =
                *kind == Kind::action ? NoteEvidence::followUpDetails(*meeting, claim.key) : nullptr;
            if (!query.empty()) {
                const std::optional<NoteEvidence::FollowUpPlan> plan =
                    details ? std::optional(NoteEvidence::plan(*details)) : std::nullopt;
                // Named strings, because the list below only holds views of them. An absent owner
                // or name is searched as empty text.
                const std::string owner = plan ? plan->owner.value_or("") : "";
                const std::string waitingOn = plan ? plan->waitingOn.value_or("") : "";
                // Each text is searched by itself, so a query cannot match across the end of the
                // title and the start of the owner.
                const bool found = std::ranges::any_of(
                    std::initializer_list<std::string_view>{claim.text, meeting->title, owner, waitingOn},
                    [&](std::string_view text) { return TextFolding::contains(text, query, searchFold); });
                if (!found) {
                    continue;
                }
            }
            // The confirmation is looked up only for statements the search let through, which
            // spares the audio test for the rest.
            const std::optional<TranscriptSegment> passage = NoteEvidence::confirmedSegment(claim, *meeting, playable);
            if (!passage || !hasUsableTimes(*passage)) {
                continue;
            }
            // Usable passage times do not guarantee a usable meeting time, so the mapped value is
            // tested again.
            const double seconds = TranscriptTimeline::meetingSeconds(*passage, *meeting);
            if (!isUsableSeconds(seconds)) {
                continue;
            }
            // The identifier is recorded only once a statement has passed every filter. Of several
            // with the same key in a meeting, the first that qualifies is kept, and the later ones
            // do not count towards the limit.
            std::string id = meeting->id.text() + ":" + claim.key;
            if (!taken.insert(std::move(id)).second) {
                continue;
            }
            // Tested after the filters and the duplicate check, so the flag means that one more
            // entry really qualified. With a limit of 2, exactly two entries leave it false and a
            // third sets it. A limit of 0 sets it at the first qualifying entry.
            if (result.entries.size() == cap) {
                result.hasEarlierItems = true;
                return result;
            }
            const bool completed =
                *kind == Kind::action &&
                std::ranges::find(meeting->completedFollowUpKeys, claim.key) != meeting->completedFollowUpKeys.end();
            // The values are matched to Entry's fields by position, so reordering those fields
            // means reordering this list.
            result.entries.push_back({meeting->id, meeting->title, meeting->createdAt, claim.key, claim.text, *kind,
                                      *passage, seconds, completed, details ? std::optional(*details) : std::nullopt});
        }
    }
    return result;
}

}  // namespace

Result build(const Scope& scope, const MeetingList& meetings, const FolderNames& folders, const AudioTest& hasAudio,
             const BuildOptions& options) {
    // Pointers into the caller's list, so sorting moves no meetings; they are used only during
    // this call.
    std::vector<const Meeting*> kept;
    for (const Meeting& meeting : meetings) {
        if (scope.matches(meeting, folders)) {
            kept.push_back(&meeting);
        }
    }
    // Identifiers compare byte by byte, which is the order of their upper-case texts.
    std::ranges::stable_sort(kept, [](const Meeting* left, const Meeting* right) {
        // The newest meeting comes first, and equal times fall back to ascending identifiers. The
        // order matters beyond display, because gathered() stops at the limit and so keeps the
        // entries of the newest meetings.
        if (left->createdAt != right->createdAt) {
            return left->createdAt > right->createdAt;
        }
        return left->id < right->id;
    });
    return gathered(kept, hasAudio, options);
}

// The order is taken on trust: the limit keeps whatever comes first, so differently ordered
// meetings could yield different entries.
Result buildOrdered(std::span<const Meeting> meetings, const AudioTest& hasAudio, const BuildOptions& options) {
    return gathered(meetings, hasAudio, options);
}

// Without entries the result is just the heading and the explanatory paragraph.
std::string markdown(const std::vector<Entry>& entries, std::string_view scopeTitle) {
    std::string out = "# Reviewed history: ";
    out += scopeTitle;
    out +=
        "\n\nSelected reviewed statements on this computer. Repeated discussion does not imply completion; questions are "
        "noted, not automatically resolved.\n\n";
    // One formatter serves all entries.
    const DateFormatter dates = MeetingBrief::dateFormatter();
    for (const Entry& entry : entries) {
        out += "## ";
        out += entryLabel(entry);
        out += "\n" + entry.text + "\n";
        // The planning line is left out entirely when there is nothing planned, so no empty line
        // splits the entry.
        if (const std::string planning = entry.planningText(); !planning.empty()) {
            out += planning + "\n";
        }
        out += "Source: " + entry.meetingTitle + " \u00B7 " + dates.format(entry.date) + " \u00B7 " +
               entry.timestamp() + "\n";
        out += entry.link() + "\n\n";
    }
    return out;
}

}  // namespace nolt::ProjectHistory
