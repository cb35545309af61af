/*
 * Turns a validated request into an edit of a meeting or of the settings, and reverses such an
 * edit from its log entry. The two `apply` overloads make the shared checks first; the meeting one
 * then hands most kinds to a helper that looks up its target, refuses by returning early, and
 * edits the meeting last. The `newValue` a helper returns is the handle for undo: an id for links
 * and term notes, the text itself for notes, titles, tags and vocabulary words. `canUndo` looks
 * for that handle in the current data, and `undo` relies on its answer before it reads the entry's
 * optional values. `insert` works on text alone and decides where added Markdown lands.
 */
#include "core/assistant/AssistantRequestApplier.h"

#include "core/assistant/AssistantTagAdapter.h"
#include "core/assistant/AssistantText.h"
#include "core/notes/MeetingNoteHeading.h"
#include "core/notes/NoteDocument.h"
#include "core/text/AudioTimeText.h"
#include "core/text/TextFolding.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingTermContext.h"
#include "core/transcript/TranscriptTimeline.h"
#include "core/assistant/AssistantToolText.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt::AssistantRequestApplier {

namespace {

using AssistantText::curlyQuoted;
using Kind = AssistantRequest::Kind;

// Wraps the sentence so that a function returning either `std::expected<Change, ...>` or another
// expected with this error type can return it directly.
std::unexpected<AssistantRequestRejection> refuse(std::string reason) {
    return std::unexpected(AssistantRequestRejection{std::move(reason)});
}

// The pieces of `text` between line feeds, empty ones included.
std::vector<std::string> linesOf(std::string_view text) {
    // The result has at least one element: "a\n\nb" gives "a", "" and "b", and an empty text gives
    // one empty line. `insert` depends on this when it takes `lines.size() - 1`, and joining the
    // pieces with line feeds gives the same text back.
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        lines.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// An absent field and a blank one both come out as an empty string, so a caller that must tell
// them apart tests the optional first, as `appendNote` does for the section.
std::string trimmedText(const std::optional<std::string>& text) {
    return std::string(AssistantText::trimmed(text.value_or("")));
}

// Blank lines are left out of the count shown in the summary: "a\n\nb" reads "2 lines" and a
// single "a" reads "1 line".
std::string lineCount(std::string_view markdown) {
    std::size_t count = 0;
    for (std::string_view piece : Whitespace::split(markdown, Whitespace::Set::newline)) {
        count += piece.empty() ? 0 : 1;
    }
    return fmt::format("{} line{}", count, count == 1 ? "" : "s");
}

// Gives the heading level, so "## Plan" gives 2. It counts from the first character, which is why
// callers pass a line whose indentation is already trimmed.
std::size_t leadingHashes(std::string_view line) {
    std::size_t count = 0;
    while (count < line.size() && line[count] == '#') {
        ++count;
    }
    return count;
}

// A heading line's text without its "#" marks and the characters around a title.
std::string headingText(std::string_view trimmedLine) {
    // For "## **Next steps:**" the marks go first, then the stars in front, then the stars and the
    // colon at the back, leaving "Next steps". Marks inside the title stay, because both loops
    // stop at the first character that is not an edge character.
    std::string_view text = trimmedLine.substr(leadingHashes(trimmedLine));
    text = Whitespace::trimmed(text);
    const auto edge = [](char c) { return c == ' ' || c == '*' || c == ':' || c == '_' || c == '\t'; };
    while (!text.empty() && edge(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && edge(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Returns the summary and fills the two undo values of `change` on the way; `apply` stores the
// returned sentence in the same object.
std::string appendNote(const AssistantRequest& request, Meeting& meeting, Change& change) {
    const std::string markdown = trimmedText(request.markdown);
    // Absence is kept apart from a blank name here, since `insert` appends to the end of the notes
    // only when the optional is empty.
    const std::optional<std::string> section =
        request.section ? std::optional<std::string>(trimmedText(request.section)) : std::nullopt;
    // The old notes are read twice, by `insert` and for `previousValue`, before they are
    // overwritten. Undo puts back that whole text, so the copy has to be taken ahead of the
    // assignment.
    const Insertion insertion = insert(markdown, section, meeting.enhancedNotes);
    change.previousValue = meeting.enhancedNotes;
    meeting.enhancedNotes = insertion.notes;
    change.newValue = meeting.enhancedNotes;
    // `insert` reports a heading only when it found an existing section, so a section without a
    // heading means a new one was created. The found heading is quoted as the notes spell it, not
    // as the request did.
    if (section && insertion.heading) {
        return fmt::format("Added {} under {} in {}.", lineCount(markdown), curlyQuoted(*insertion.heading),
                           curlyQuoted(meeting.title));
    }
    if (section) {
        return fmt::format("Added a new {} section ({}) to {}.", curlyQuoted(*section), lineCount(markdown),
                           curlyQuoted(meeting.title));
    }
    return fmt::format("Added {} at the end of the notes of {}.", lineCount(markdown), curlyQuoted(meeting.title));
}

// Works through its refusals from the statement to the passage to the recording to existing
// confirmations, and touches the meeting only at the final `push_back`. A refusal therefore leaves
// the meeting as it was.
[[nodiscard]] std::expected<Change, AssistantRequestRejection> confirmClaim(const AssistantRequest& request,
                                                                            Meeting& meeting, Timestamp now,
                                                                            const AudioAvailable& audioAvailable) {
    const std::string key = trimmedText(request.claimKey);
    // The claims are read afresh from the current notes, so a key taken from an earlier text may
    // no longer be found. `claim` is an iterator into this local document and is used down to the
    // return, so the document must stay in scope.
    const NoteDocument notes(meeting.enhancedNotes);
    const auto claim = std::find_if(notes.claims().begin(), notes.claims().end(),
                                    [&](const EvidenceClaim& candidate) { return candidate.key == key; });
    if (claim == notes.claims().end()) {
        return refuse(fmt::format("No statement with claim_key {} in {}. Read the meeting again for current keys.",
                                  curlyQuoted(key), curlyQuoted(meeting.title)));
    }
    if (NoteDocument::isFlagged(*claim)) {
        return refuse("A person marked that statement as not supported by the recording; it stays that way.");
    }
    // The passage id is dereferenced without a test here; this step counts on `apply` having run
    // the request's validation first.
    const auto segment = std::find_if(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                                      [&](const TranscriptSegment& s) { return s.id == *request.passageID; });
    if (segment == meeting.transcriptSegments.end()) {
        return refuse(fmt::format("No passage {} in {}.", request.passageID->text(), curlyQuoted(meeting.title)));
    }
    const auto recording = std::find_if(meeting.audio.begin(), meeting.audio.end(),
                                        [&](const AudioArtifact& a) { return a.id == segment->audioArtifactID; });
    // Three cases refuse alike: no audio entry for the passage, an entry marked as removed, and a
    // caller's check that says the audio is not there. With an empty `audioAvailable` the third
    // test is skipped and the meeting's own records decide.
    if (recording == meeting.audio.end() || recording->removedAt || (audioAvailable && !audioAvailable(*segment))) {
        return refuse("That passage's recording is no longer saved, so nothing can be confirmed against it.");
    }
    // A current confirmation: the newest live link of the key whose passage still exists.
    for (auto link = meeting.evidenceLinks.rbegin(); link != meeting.evidenceLinks.rend(); ++link) {
        const bool passageExists = std::any_of(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                                               [&](const TranscriptSegment& s) { return s.id == link->segmentID; });
        // An orphaned link, or one whose passage has left the transcript, does not count, so the
        // same statement can be confirmed again against a passage that still exists.
        if (link->claimKey == claim->key && !link->orphanedAt && passageExists) {
            return refuse("That statement is already confirmed; leave the existing confirmation.");
        }
    }
    // The link keeps the statement's text and kind beside its key, so it records what was
    // confirmed at the time and not just where to look it up.
    EvidenceLink link;
    link.id = UUID::random();
    // This text form of the id becomes `newValue`, and `canUndo` and `undo` compare it with
    // `link.id.text()`.
    const std::string id = link.id.text();
    link.claimKey = claim->key;
    link.segmentID = segment->id;
    link.confirmedAt = now;
    link.claimText = claim->text;
    link.claimKind = std::string(EvidenceClaim::rawValue(claim->kind));
    link.confirmedByAssistant = request.agent.value_or("");
    const double seconds = TranscriptTimeline::meetingSeconds(*segment, meeting);
    meeting.evidenceLinks.push_back(link);
    return Change{fmt::format("Confirmed {} with the passage at {} in {}.", curlyQuoted(claim->text),
                              AudioTimeText::clock(seconds, /*hours=*/true), curlyQuoted(meeting.title)),
                  std::nullopt, id};
}

[[nodiscard]] std::expected<Change, AssistantRequestRejection> addTermToMeeting(const AssistantRequest& request,
                                                                                Meeting& meeting, Timestamp now) {
    // Succeeds without `newValue`, because a term with no replacement leaves nothing to note in
    // the meeting. `canUndo` then answers false for an entry that carries no `newValue`.
    if (!request.replacement) {
        return Change{fmt::format("Nothing to note in {} without a replacement.", curlyQuoted(meeting.title))};
    }
    const std::string term = trimmedText(request.term);
    const std::string replacement = trimmedText(request.replacement);
    // A false result covers both reasons named in the refusal. After a true result the code below
    // takes `termNotes.back()` as the new note, so `recordNote` has to leave it last in the list.
    if (!MeetingTermContext::recordNote(term, replacement, 0, meeting, now)) {
        return refuse(
            fmt::format("Could not note that {} means {}: it is already noted, or the words are not a plain "
                        "name or term.",
                        curlyQuoted(term), curlyQuoted(replacement)));
    }
    // The note's id, not its spelling: undo must not take away a note the person made.
    return Change{fmt::format("Noted that {} means {} in {}.", curlyQuoted(term), curlyQuoted(replacement),
                              curlyQuoted(meeting.title)),
                  std::nullopt, meeting.termNotes.back().id.text()};
}

// Letter case ignored, accents kept: "Launch" matches "launch" but "Café" is not "Cafe".
std::string caseKey(std::string_view text) {
    return TextFolding::folded(text, {.caseInsensitive = true, .diacriticInsensitive = false});
}

[[nodiscard]] std::expected<Change, AssistantRequestRejection> addTag(const AssistantRequest& request,
                                                                      Meeting& meeting) {
    // The list is searched by folded key but stores the spelling as requested. With "Launch"
    // present, a request for "launch" is refused, while "Cafe" can be added beside "Café".
    const std::string tag = trimmedText(request.tag);
    const std::vector<std::string>& tags = AssistantTagAdapter::tags(meeting);
    const std::string wanted = caseKey(tag);
    if (std::any_of(tags.begin(), tags.end(),
                    [&](const std::string& existing) { return caseKey(existing) == wanted; })) {
        return refuse(fmt::format("{} already has the tag {}.", curlyQuoted(meeting.title), curlyQuoted(tag)));
    }
    // The edit is made on a copy and handed back through the adapter, so the meeting's tags change
    // in one step.
    std::vector<std::string> updated = tags;
    updated.push_back(tag);
    AssistantTagAdapter::setTags(updated, meeting);
    // The requested spelling: undo finds the tag only while the list holds exactly that.
    return Change{fmt::format("Tagged {} with {}.", curlyQuoted(meeting.title), curlyQuoted(tag)), std::nullopt, tag};
}

}  // namespace

// Works on copies and returns the whole new text, so the caller's notes stay untouched until it
// stores the result.
Insertion insert(std::string_view markdown, const std::optional<std::string>& section, std::string_view notes) {
    std::string base(notes);
    while (!base.empty()) {
        // Trailing white space is cut one scalar at a time, at the scalar's byte offset, so a
        // space that takes several bytes is never split. Without this, the blank line put before
        // new text would add to those already there. The loop also stops when no last scalar can
        // be read.
        const std::optional<Utf8::Scalar> last = Utf8::lastScalar(base);
        if (!last || !Whitespace::contains(Whitespace::Set::whiteSpace, last->value)) {
            break;
        }
        base.resize(last->offset);
    }
    if (!section) {
        return {base.empty() ? std::string(markdown) : base + "\n\n" + std::string(markdown), std::nullopt};
    }
    // The requested name goes through the same title reading as the lines of the notes, with "## "
    // in front to make it a heading, so both sides are compared in the same form. When it yields
    // no title, the search is skipped and a new section is created.
    const std::optional<std::string> key = MeetingNoteHeading::title("## " + *section);
    if (key) {
        std::vector<std::string> lines = linesOf(base);
        const auto trimmedLine = [&](std::size_t i) {
            return Whitespace::trimmed(lines[i], Whitespace::Set::horizontal);
        };
        // The first heading that matches wins, whatever its level; a later section with the same
        // title is left alone.
        for (std::size_t h = 0; h < lines.size(); ++h) {
            const std::string_view heading = trimmedLine(h);
            if (!heading.starts_with("#") || MeetingNoteHeading::title(heading) != key) {
                continue;
            }
            const std::size_t level = leadingHashes(heading);
            // The section runs to the line before the next heading of the same or a higher rank,
            // or to the end of the notes. Under a "##" heading a "###" line is still inside the
            // section, while "##" or "#" ends it.
            std::size_t last = lines.size() - 1;
            for (std::size_t i = h + 1; i < lines.size(); ++i) {
                const std::string_view line = trimmedLine(i);
                if (line.starts_with("#") && leadingHashes(line) <= level) {
                    last = i - 1;
                    break;
                }
            }
            // Steps back over blank lines so that the text joins the section's last written line.
            // For "## Next", "a", "", "## Other", `last` goes from 2 to 1 and the new lines land
            // at index 2, leaving the blank line before "## Other". The `last > h` test stops at
            // the heading, so an empty section takes the text right below it.
            while (last > h && trimmedLine(last).empty()) {
                --last;
            }
            const std::vector<std::string> added = linesOf(markdown);
            // The heading's text before the lines move.
            std::string title = headingText(heading);
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last + 1), added.begin(), added.end());
            return {fmt::format("{}", fmt::join(lines, "\n")), std::move(title)};
        }
    }
    // With notes "a", section "Next" and Markdown "c" this gives "a\n\n## Next\nc". The heading is
    // returned empty, which tells `appendNote` that the section is new.
    const std::string created = "## " + *section;
    return {(base.empty() ? created : base + "\n\n" + created) + "\n" + std::string(markdown), std::nullopt};
}

[[nodiscard]] std::expected<Change, AssistantRequestRejection> apply(const AssistantRequest& request, Meeting& meeting,
                                                                     Timestamp now, bool changesAllowed,
                                                                     const AudioAvailable& audioAvailable) {
    // Validation comes before everything else because the helpers read optional fields such as the
    // passage id without testing them again.
    if (auto valid = request.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    // A request that names no meeting is refused here too; the settings overload is the one that
    // takes a term without looking at a meeting.
    if (!request.meetingID || *request.meetingID != meeting.id) {
        return refuse("The request names a different meeting.");
    }
    if (!changesAllowed) {
        return refuse(std::string(kChangesOffReason));
    }
    switch (request.kind) {
        case Kind::appendNote: {
            // Notes are the one kind held back by the meeting's state; the other kinds go ahead
            // while it is recording or processing.
            if (meeting.state == Meeting::State::recording) {
                return refuse(fmt::format("{} is recording; add the note after it stops.", curlyQuoted(meeting.title)));
            }
            if (meeting.state == Meeting::State::processing) {
                return refuse(fmt::format("Nolt is writing notes for {} right now; try again in a minute.",
                                          curlyQuoted(meeting.title)));
            }
            Change change;
            change.summary = appendNote(request, meeting, change);
            return change;
        }
        case Kind::confirmClaim: return confirmClaim(request, meeting, now, audioAvailable);
        case Kind::addTerm: return addTermToMeeting(request, meeting, now);
        case Kind::addTag: return addTag(request, meeting);
        case Kind::setTitle: {
            const std::string title = trimmedText(request.title);
            // The comparison is exact, so a change of letter case alone counts as a new title.
            if (title == meeting.title) {
                return refuse(fmt::format("The meeting is already titled {}.", curlyQuoted(meeting.title)));
            }
            // The change is built before the assignment because its summary and `previousValue`
            // both need the old title.
            Change change{fmt::format("Renamed {} to {}.", curlyQuoted(meeting.title), curlyQuoted(title)),
                          meeting.title, title};
            meeting.title = title;
            return change;
        }
    }
    return refuse("The request names a different meeting.");
}

[[nodiscard]] std::expected<Change, AssistantRequestRejection> apply(const AssistantRequest& request,
                                                                     SyncedPreferences& settings, bool changesAllowed) {
    if (auto valid = request.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    // Vocabulary is the one setting a request can change, so another kind that arrives here is
    // refused by name.
    if (request.kind != Kind::addTerm) {
        return refuse(fmt::format("{} changes a meeting, not the settings.", AssistantRequest::rawValue(request.kind)));
    }
    if (!changesAllowed) {
        return refuse(std::string(kChangesOffReason));
    }
    // With a replacement, that is the spelling worth remembering and the term is the form it
    // replaces; without one, the term itself is the word.
    const std::string word = trimmedText(request.replacement ? request.replacement : request.term);
    const std::string wanted = TextFolding::key(word);
    if (std::any_of(settings.vocabulary.begin(), settings.vocabulary.end(), [&](const std::string& entry) {
            return TextFolding::key(AssistantText::trimmed(entry)) == wanted;
        })) {
        // Reported as success but without `newValue`, so undoing this request cannot take away a
        // word that was there before it. The test comes ahead of the size limit, so a known word
        // is accepted even when the list is full.
        return Change{fmt::format("{} is already in the vocabulary.", curlyQuoted(word))};
    }
    // With 99 entries one more fits and makes 100; from 100 on a new word is refused.
    if (settings.vocabulary.size() >= maximumVocabularyEntries) {
        return refuse(
            fmt::format("The vocabulary is full ({} entries). Remove some in Settings \u2192 Recording first.",
                        maximumVocabularyEntries));
    }
    settings.vocabulary.push_back(word);
    return Change{fmt::format("Remembered the spelling {} for future transcripts.", curlyQuoted(word)), std::nullopt,
                  word};
}

bool canUndo(const AssistantAuditLog::Entry& entry, const Meeting& meeting) {
    // These tests hold for every kind: the change was applied, it belongs to this meeting, and it
    // left a handle to look for.
    if (entry.status != AssistantAuditLog::Entry::Status::applied || entry.meetingID != meeting.id || !entry.newValue) {
        return false;
    }
    const std::string& value = *entry.newValue;
    switch (entry.kind) {
        // The whole text must still match, so a single later edit to the notes blocks undo.
        // Otherwise restoring the old text would wipe out that edit. The title below follows the
        // same rule.
        case Kind::appendNote: return meeting.enhancedNotes == value && entry.previousValue.has_value();
        case Kind::confirmClaim:
            return std::any_of(meeting.evidenceLinks.begin(), meeting.evidenceLinks.end(),
                               [&](const EvidenceLink& link) { return link.id.text() == value; });
        case Kind::addTerm:
            return std::any_of(meeting.termNotes.begin(), meeting.termNotes.end(),
                               [&](const MeetingTermNote& note) { return note.id.text() == value; });
        case Kind::addTag: {
            const std::vector<std::string>& tags = AssistantTagAdapter::tags(meeting);
            // Compared exactly, not through `caseKey`: if "launch" was added and the list now
            // holds "Launch", the change no longer counts as present.
            return std::ranges::find(tags, value) != tags.end();
        }
        case Kind::setTitle: return meeting.title == value && entry.previousValue.has_value();
    }
    return false;
}

bool undo(const AssistantAuditLog::Entry& entry, Meeting& meeting) {
    // This guard makes the dereferences below valid: it has checked `newValue` for every kind and
    // `previousValue` for notes and titles, the two kinds that restore old text.
    if (!canUndo(entry, meeting)) {
        return false;
    }
    const std::string& value = *entry.newValue;
    switch (entry.kind) {
        case Kind::appendNote: meeting.enhancedNotes = *entry.previousValue; break;
        case Kind::confirmClaim:
            // The entry itself is not changed, but once the link is gone its id is no longer
            // found, so a second undo of the same entry returns false.
            std::erase_if(meeting.evidenceLinks, [&](const EvidenceLink& link) { return link.id.text() == value; });
            break;
        case Kind::addTerm:
            std::erase_if(meeting.termNotes, [&](const MeetingTermNote& note) { return note.id.text() == value; });
            break;
        case Kind::addTag: {
            std::vector<std::string> tags = AssistantTagAdapter::tags(meeting);
            std::erase(tags, value);
            AssistantTagAdapter::setTags(tags, meeting);
            break;
        }
        case Kind::setTitle: meeting.title = *entry.previousValue; break;
    }
    return true;
}

// Looks for the exact stored word, not its folded key, so an entry respelled since then is no
// longer treated as the one the request added.
bool canUndo(const AssistantAuditLog::Entry& entry, const SyncedPreferences& settings) {
    return entry.status == AssistantAuditLog::Entry::Status::applied && entry.kind == Kind::addTerm && entry.newValue &&
           std::find(settings.vocabulary.begin(), settings.vocabulary.end(), *entry.newValue) !=
               settings.vocabulary.end();
}

bool undo(const AssistantAuditLog::Entry& entry, SyncedPreferences& settings) {
    if (!canUndo(entry, settings)) {
        return false;
    }
    // The request added the word only when no entry folded alike, so every equal entry is its.
    std::erase(settings.vocabulary, *entry.newValue);
    return true;
}

}  // namespace nolt::AssistantRequestApplier
