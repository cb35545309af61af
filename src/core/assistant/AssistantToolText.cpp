/*
 * Turns index hits, times and ids into the short texts that tool answers are made of. Stored text
 * passes through oneLine or MarkdownText::line before it enters a search-hit line, so that a line
 * break in a title or tag can't split an answer. describe() is the centre: it picks a prefix by
 * the kind of hit and draws on the passage, state and mark helpers for the rest.
 */
#include "core/assistant/AssistantToolText.h"

#include "core/diagnostics/NoltLink.h"
#include "core/notes/NoteEvidence.h"
#include "core/text/AudioTimeText.h"
#include "core/text/Graphemes.h"
#include "core/text/Iso8601.h"
#include "core/text/MarkdownText.h"
#include "core/text/Whitespace.h"

#include <fmt/format.h>

namespace nolt::AssistantToolText {

// A time that can't be converted gives an empty text, not an error; dateTime() does the same.
std::string day(Timestamp time, const TimeZone& zone) { return Iso8601::day(time, zone).value_or(""); }

std::string dateTime(Timestamp time, const TimeZone& zone) { return Iso8601::zoned(time, zone).value_or(""); }

// For example, "  a\n\n\tb " with a max of 10 becomes "a b": the blank line vanishes and each
// piece loses its outer spaces and tabs. Text without any non-blank line gives an empty string.
std::string oneLine(std::string_view text, std::size_t max) {
    std::string joined;
    for (std::string_view piece : Whitespace::split(text, Whitespace::Set::newline)) {
        piece = Whitespace::trimmed(piece, Whitespace::Set::horizontal);
        if (piece.empty()) {
            continue;
        }
        if (!joined.empty()) {
            joined.push_back(' ');
        }
        joined.append(piece);
    }
    // Has to run before the count, so that the limit applies to the text as it will be shown.
    joined = MarkdownText::line(joined);
    if (Graphemes::count(joined) <= max) {
        return joined;
    }
    // Cuts by grapheme, so an accented letter or a joined emoji is never split. The ellipsis comes
    // on top: a cut text has max + 1 characters.
    std::string cut(Graphemes::prefix(joined, max));
    cut += "\u2026";
    return cut;
}

std::string sourceLabel(std::string_view source) { return NoteEvidence::sourceLabel(source); }

// Parts that are absent leave no stray comma; with none given the result is empty.
std::string passageReference(std::optional<double> seconds, const std::optional<std::string>& source,
                             const std::optional<UUID>& id) {
    std::vector<std::string> parts;
    if (seconds) {
        parts.push_back(AudioTimeText::clock(*seconds, /*hours=*/true));
    }
    if (source) {
        parts.push_back(sourceLabel(*source));
    }
    if (id) {
        parts.push_back("passage_id " + id->text());
    }
    return fmt::format("{}", fmt::join(parts, ", "));
}

std::string_view kindText(IndexedClaim::Kind kind) { return IndexedClaim::kindText(kind); }

std::string_view stateText(IndexedClaim::State state) { return IndexedClaim::stateText(state); }

// The assistant flag matters only for an unverified statement. A confirmed or flagged one keeps
// its own label even when the flag is set.
std::string_view stateMark(IndexedClaim::State state, bool confirmedByAssistant) {
    return state == IndexedClaim::State::unverified && confirmedByAssistant ? NoteEvidence::assistantMark
                                                                            : state.label();
}

std::string describe(const LibraryIndex::Hit& hit) {
    const std::string x = oneLine(hit.excerpt, 400);
    using Kind = LibraryIndex::EntryKind;
    switch (hit.kind) {
        case Kind::title: return "[Title] " + x;
        case Kind::claim: {
            // A hit without a stored state is treated as unverified, so missing data never reads
            // as a person's confirmation.
            const IndexedClaim::State state = hit.state.value_or(IndexedClaim::State::unverified);
            std::string_view label = "Note";
            if (hit.claimKind == IndexedClaim::Kind::decision) {
                label = "Decision";
            } else if (hit.claimKind == IndexedClaim::Kind::action) {
                label = "Action";
            }
            return fmt::format("[AI note \u00B7 {} \u00B7 {}] {} \u2014 {}", label, stateText(state), x,
                               stateMark(state, hit.confirmedByAssistant));
        }
        case Kind::notes: return "[AI notes \u00B7 unverified] " + x;
        case Kind::roughNote: return "[Person's own notes] " + x;
        case Kind::passage:
            return fmt::format("[Transcript {}] \"{}\"",
                               passageReference(hit.meetingSeconds, hit.source, hit.passageID), x);
        case Kind::transcript: return "[Transcript] " + x;
        case Kind::question: return "[Question asked in Nolt] " + x;
        case Kind::answer: return "[AI answer \u00B7 unverified] " + x;
        case Kind::attachmentName: return "[Meeting material] " + x;
        // Here `source` names the material rather than an audio source. It goes into the prefix
        // and so bypasses oneLine, which is why it is folded to one line separately.
        case Kind::attachmentText:
            return fmt::format("[Meeting material text: {}] {}", MarkdownText::line(hit.source.value_or("attachment")),
                               x);
        case Kind::tag: return "[Tag] " + x;
    }
    return x;
}

// Tags and folder are joined raw and the finished line is folded once, which covers both. Tags a
// and b with folder X give "Tags: [a, b] · Folder: X".
std::string tagsAndFolderLine(const std::vector<std::string>& tags, const std::optional<std::string>& folder) {
    std::vector<std::string> parts;
    if (!tags.empty()) {
        parts.push_back(fmt::format("Tags: [{}]", fmt::join(tags, ", ")));
    }
    if (folder) {
        parts.push_back("Folder: " + *folder);
    }
    return MarkdownText::line(fmt::format("{}", fmt::join(parts, " \u00B7 ")));
}

std::string meetingLink(const UUID& id) { return NoltLink::meeting(id); }

}  // namespace nolt::AssistantToolText
