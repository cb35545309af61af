/*
 * Renders one meeting as a Markdown note: frontMatter() gives the property lines and body() the
 * text. The constructor works out once what both need: the statements of the notes, the passage
 * confirmed for each, the ordered transcript and the speakers. marker() looks up that state
 * wherever a statement is shown, so it carries the same mark in the notes and among the decisions.
 * annotatedNotes() takes statements from claims_ with a cursor, so their order has to follow the
 * text. Links lead to the copies named in the layout.
 */
#include "app/exports/MarkdownNoteRenderer.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

#include "core/capture/CaptureRunSummaries.h"
#include "core/json/SchemaVersion.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/MeetingNoteHeading.h"
#include "core/retention/MeetingConsent.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/transcript/TranscriptLineHeads.h"
#include "core/text/AudioTimeText.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Iso8601.h"
#include "core/text/PercentEncoding.h"
#include "core/text/Regex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/TranscriptTimeline.h"

namespace nolt::MarkdownVaultExport {

namespace {

constexpr std::string_view kConfirmed = " \u2713 confirmed ";
// Has no spaces of its own, unlike the confirmed mark, so callers put one in front. U+FE0E asks
// for the text form of the sign instead of the emoji.
constexpr std::string_view kUnverified = "\u26A0\uFE0E unverified";

std::string trimmed(std::string_view text) { return std::string(Whitespace::trimmed(text)); }

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (const std::string& part : parts) {
        // Comparing addresses adds the separator even while the text is still empty: "" and "a"
        // joined by "-" give "-a". Without it, leading empty lines of the notes would vanish.
        if (!text.empty() || &part != &parts.front()) text += separator;
        text += part;
    }
    return text;
}

// A line feed inside a passage, question or excerpt would break its list item or heading apart.
std::string oneLine(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Square brackets could end a link's label early, so "plan[2].pdf" is shown as "plan(2).pdf". Only
// the label changes; path() encodes the real name for the address.
std::string linkText(std::string text) {
    std::replace(text.begin(), text.end(), '[', '(');
    std::replace(text.begin(), text.end(), ']', ')');
    return text;
}

// Plain ASCII words stay bare and everything else is quoted: customer-interview is written as it
// is, c++ in quotes. The compiled pattern is dereferenced unchecked, so an edited one has to stay
// valid.
std::string tagValue(std::string_view value) {
    static const Regex bare = *Regex::compile("^[A-Za-z0-9][A-Za-z0-9_-]*$");
    return bare.matchesWhole(value) ? std::string(value) : yaml(value);
}

std::string isoTime(Timestamp time, const TimeZone& zone) { return yaml(Iso8601::zoned(time, zone).value_or("")); }

std::string clock(double seconds) { return AudioTimeText::clock(seconds, true); }

// Lines split at every line-break character, a CR LF pair giving an empty line between.
std::vector<std::string> lines(std::string_view text) {
    // Starts with one line, so an empty text gives one empty line and "a" with a line feed gives
    // "a" and an empty line.
    std::vector<std::string> result(1);
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        if (Whitespace::contains(Whitespace::Set::newline, scalar.value)) {
            result.emplace_back();
        } else {
            result.back().append(text.substr(scalar.offset, scalar.length));
        }
    }
    return result;
}

// The part of a statement's own tag that keeps letters and numbers, lower-cased.
std::optional<std::string> slug(std::string_view text) {
    // Each run of other characters becomes one hyphen: "Q3 Launch: Plan" gives "q3-launch-plan".
    // The hyphen is added only in front of a later piece, so none stands at either end.
    std::string result;
    bool letter = false;
    std::string piece;
    const std::string lower = CaseMapping::lowercased(text);
    for (const Utf8::Scalar scalar : Utf8::scalars(lower)) {
        if (CharacterProperties::isAlphanumeric(scalar.value)) {
            letter = letter || CharacterProperties::isLetter(scalar.value);
            piece.append(lower, scalar.offset, scalar.length);
            continue;
        }
        if (!piece.empty()) result += (result.empty() ? "" : "-") + piece;
        piece.clear();
    }
    if (!piece.empty()) result += (result.empty() ? "" : "-") + piece;
    // Digits alone make no tag: "2024 10" gives nothing, and templateTag() goes on to its next
    // source.
    if (!letter) return std::nullopt;
    // Cutting by graphemes keeps a character of several bytes whole. The cut can fall right after
    // a hyphen, which is why the ends are trimmed once more.
    std::string cut(Graphemes::prefix(result, 60));
    const std::size_t first = cut.find_first_not_of('-');
    return first == std::string::npos ? "" : cut.substr(first, cut.find_last_not_of('-') - first + 1);
}

std::string_view presetTag(MeetingTemplate preset) {
    switch (preset.value()) {
        case MeetingTemplate::general: return "general";
        case MeetingTemplate::oneOnOne: return "one-on-one";
        case MeetingTemplate::customerInterview: return "customer-interview";
        case MeetingTemplate::projectSync: return "project-sync";
        case MeetingTemplate::interview: return "interview";
        case MeetingTemplate::lecture: return "lecture";
    }
    // A preset outside the cases above is tagged like the general one.
    return "general";
}

// Counts by running the extraction that filled claims_ on the line as a single list item. Counting
// by other rules would put the cursor out of step, and each later statement could get another's
// mark.
std::size_t statementCount(std::string_view line) { return EvidenceReview::claims("- " + std::string(line)).size(); }

}  // namespace

std::string yaml(std::string_view text) {
    std::string out = "\"";
    for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
        const char32_t c = scalar.value;
        // Tested before the control characters, which are dropped: a tab between two words has to
        // leave a space, or the words would run together.
        if (c == U'\t' || c == U'\n' || c == U'\r') {
            out += ' ';
        } else if (c == U'"') {
            out += "\\\"";
        } else if (c == U'\\') {
            out += "\\\\";
        } else if (!CharacterProperties::isControlOrFormat(c)) {
            out.append(text.substr(scalar.offset, scalar.length));
        }
    }
    return out + "\"";
}

std::string sourceLabel(const AudioArtifact::Source& source) {
    if (source == AudioArtifact::Source::microphone) return "Mic";
    if (source == AudioArtifact::Source::system) return "System audio";
    if (source == AudioArtifact::Source::imported) return "Imported";
    // A source not named above is still shown, by its stored text.
    return CaseMapping::capitalizedWords(source.rawValue);
}

// Joins the words of a tag with hyphens: " road  map " becomes "road-map". A tag of white space
// alone comes out empty, and frontMatter() leaves it out.
std::string obsidianTag(std::string_view tag) {
    std::vector<std::string> pieces;
    for (const std::string_view piece : Whitespace::split(tag, Whitespace::Set::whiteSpace)) {
        if (!piece.empty()) pieces.emplace_back(piece);
    }
    return joined(pieces, "-");
}

// Members are initialised in the order the class declares them, not in the order written here, so
// options_ and ordered_ have to be declared before roster_, which reads both.
Renderer::Renderer(const Meeting& meeting, Layout layout, MarkdownExportOptions options)
    : meeting_(meeting), layout_(std::move(layout)), options_(std::move(options)),
      claims_(EvidenceReview::claims(meeting.enhancedNotes)), ordered_(TranscriptTimeline::orderedSegments(meeting)),
      roster_(MeetingSpeakers::speakerRoster(meeting, options_.yourName, ordered_)) {
    // Keeps one passage for each statement: the first live link whose passage exists and belongs
    // to a listed recording. A link that fails this leaves the statement open for the next, so
    // with a first link to a missing passage and a second to a recorded one, the second counts.
    for (const EvidenceLink& link : EvidenceReview::liveLinks(meeting)) {
        if (confirmed_.contains(link.claimKey)) continue;
        for (const TranscriptSegment& passage : meeting.transcriptSegments) {
            if (passage.id != link.segmentID) continue;
            // Only the ID is compared, so a passage still confirms its statement after the audio
            // itself was removed, as long as the recording's entry remains.
            const bool recorded =
                std::any_of(meeting.audio.begin(), meeting.audio.end(),
                            [&](const AudioArtifact& audio) { return audio.id == passage.audioArtifactID; });
            if (recorded) confirmed_.emplace(link.claimKey, passage);
            break;
        }
    }
}

// Goes through claims_ rather than the links, so links to statements no longer in the notes play
// no part. The result cannot exceed claims_.size(), which keeps the subtraction in frontMatter()
// from wrapping around.
std::size_t Renderer::unverifiedCount() const {
    return static_cast<std::size_t>(std::count_if(
        claims_.begin(), claims_.end(), [&](const EvidenceClaim& claim) { return !confirmed_.contains(claim.key); }));
}

std::vector<std::string> Renderer::captureConcerns() const {
    std::vector<std::string> concerns;
    for (const CaptureRunSummary& run : meeting_.captureRuns) {
        for (std::string& concern : CaptureRunSummaries::concerns(run)) concerns.push_back(std::move(concern));
    }
    for (const TranscriptionRecord& record : meeting_.transcriptionRecords) {
        if (!record.foundNoSpeech()) continue;
        // Segments count from zero and are shown from one, as in the list of recordings: segment 0
        // is "part 1".
        concerns.push_back(fmt::format("{} part {}: no speech found. Review the saved recording.",
                                       sourceLabel(record.source), record.segment + 1));
    }
    return concerns;
}

// Tries the active template's title, then the stored text of an unknown preset, then the built-in
// preset. A title without letters gives no tag and falls through to the next source.
std::string Renderer::templateTag() const {
    if (const NoteTemplate* active = meeting_.activeNoteTemplate()) {
        if (std::optional<std::string> tag = slug(active->displayTitle()); tag && !tag->empty()) return *tag;
    }
    // A newer Nolt's preset is named by its stored text, which this version keeps.
    if (const std::optional<std::string>& newer = meeting_.unknownTemplate()) {
        if (std::optional<std::string> tag = slug(*newer); tag && !tag->empty()) return *tag;
    }
    return std::string(presetTag(meeting_.meetingTemplate()));
}

// Returns one entry for each line, without line feeds or the lines of dashes around the block.
// Titles and names go through yaml() or tagValue(), so a colon or a quote in them cannot break the
// block.
std::vector<std::string> Renderer::frontMatter(std::string_view appVersion, const TimeZone& timeZone) const {
    std::vector<std::string> out;
    out.push_back("title: " + yaml(meeting_.title));
    // A meeting without a start still gets a date, from its creation; "started" below is written
    // only when the start is known.
    out.push_back("date: " + day(meeting_.startedAt.value_or(meeting_.createdAt), timeZone));
    if (meeting_.startedAt) out.push_back("started: " + isoTime(*meeting_.startedAt, timeZone));
    if (meeting_.endedAt) out.push_back("ended: " + isoTime(*meeting_.endedAt, timeZone));
    // An end before the start gives no duration rather than a negative one, and equal times give
    // 0. Halves round up here: 2730 seconds are 45.5 minutes, written as 46.
    if (meeting_.startedAt && meeting_.endedAt && !(*meeting_.endedAt < *meeting_.startedAt)) {
        const double seconds = *meeting_.endedAt - *meeting_.startedAt;
        if (std::optional<std::int64_t> minutes =
                AudioTimeText::integer(seconds / 60, AudioTimeText::Rounding::toNearestOrAwayFromZero)) {
            out.push_back(fmt::format("duration_minutes: {}", *minutes));
        }
    }
    const NoteTemplate* active = meeting_.activeNoteTemplate();
    const std::optional<std::string>& newer = meeting_.unknownTemplate();
    out.push_back("template: " + yaml(active  ? active->displayTitle()
                                      : newer ? *newer
                                              : std::string(meeting_.meetingTemplate().title())));
    if (meeting_.folderID) {
        // A folder whose name the caller did not supply leaves the line out; the ID is not shown
        // in its place.
        if (auto name = options_.folderNames.find(*meeting_.folderID); name != options_.folderNames.end()) {
            out.push_back("folder: " + yaml(name->second));
        }
    }
    out.emplace_back("tags:");
    out.emplace_back("  - nolt");
    out.emplace_back("  - meeting");
    out.push_back("  - " + templateTag());
    for (const std::string& tag : meeting_.tags()) {
        const std::string item = obsidianTag(tag);
        if (!item.empty()) out.push_back("  - " + tagValue(item));
    }
    if (!meeting_.audio.empty()) {
        out.emplace_back("audio_sources:");
        std::set<std::string> seen;
        for (const AudioArtifact& recording : meeting_.audio) {
            // Several parts from one source give one entry, placed where the source first appears.
            if (seen.insert(recording.source.rawValue).second)
                out.push_back("  - " + tagValue(recording.source.rawValue));
        }
    }
    // Gathered before the key is written, so that "speakers:" never stands without entries. A
    // named speaker with no passage is left out.
    std::vector<std::string> speakers;
    for (const SpeakerRoster::Speaker& speaker : roster_.namedSpeakers()) {
        if (speaker.passageCount > 0) speakers.push_back("  - " + yaml(speaker.name));
    }
    if (!speakers.empty()) {
        out.emplace_back("speakers:");
        out.insert(out.end(), speakers.begin(), speakers.end());
    }
    if (meeting_.lastModel) {
        out.push_back("notes_model: " +
                      yaml(std::string(meeting_.lastModel->providerName()) + " " + meeting_.lastModel->model));
    }
    const std::vector<std::string> concerns = captureConcerns();
    // "none" means there was neither a capture run nor a concern, and "ok" that there were runs
    // without concerns. A part without speech raises a concern even when no run is recorded, so it
    // still gives "needs review".
    if (!meeting_.captureRuns.empty() || !concerns.empty()) {
        out.push_back(std::string("capture_health: ") + (concerns.empty() ? "ok" : "needs review"));
        out.push_back(fmt::format("capture_concerns: {}", concerns.size()));
    } else {
        out.emplace_back("capture_health: none");
    }
    out.push_back("consent: " + tagValue(MeetingConsent::consentStatus(meeting_).kebab()));
    if (meeting_.consent) {
        const ConsentRecord& consent = *meeting_.consent;
        if (consent.statusChangedAt) out.push_back("consent_at: " + isoTime(*consent.statusChangedAt, timeZone));
        if (consent.note && !consent.note->empty()) out.push_back("consent_note: " + yaml(*consent.note));
        if (!consent.markers.empty()) out.push_back(fmt::format("consent_markers: {}", consent.markers.size()));
        if (consent.otherParticipantsRemovedAt) {
            out.push_back("consent_other_audio_removed: " + isoTime(*consent.otherParticipantsRemovedAt, timeZone));
        }
    }
    // The two counts add up to the number of statements: 10 statements with 3 unverified give 7
    // and 3.
    out.push_back(fmt::format("evidence_confirmed: {}", claims_.size() - unverifiedCount()));
    out.push_back(fmt::format("evidence_unverified: {}", unverifiedCount()));
    out.push_back("nolt_id: " + meeting_.id.text());
    out.push_back(fmt::format("nolt_schema: {}", SchemaVersion::current));
    out.push_back("exported_by: " + yaml("Nolt " + std::string(appVersion)));
    return out;
}

// Gives an address relative to the note. `folder` is not encoded, so callers have to pass a plain
// name, as "audio" and "attachments" are. The stem "Launch plan" and the file "mic 1.m4a" give
// "Launch%20plan/audio/mic%201.m4a".
std::string Renderer::path(std::string_view folder, std::string_view file) const {
    return PercentEncoding::encoded(layout_.stem) + "/" + std::string(folder) + "/" + PercentEncoding::encoded(file);
}

std::string Renderer::clockOf(const TranscriptSegment& passage) const {
    return clock(TranscriptTimeline::meetingSeconds(passage, meeting_));
}

// The label is the time in the meeting, while "#t=" is the start within the passage's own
// recording, so the two can differ. There is no link when the recording has no copy or its start
// is no usable whole number; callers then fall back to the plain time.
std::optional<std::string> Renderer::timeLink(const TranscriptSegment& passage) const {
    const auto copy = layout_.audioFiles.find(passage.audioArtifactID);
    if (copy == layout_.audioFiles.end()) return std::nullopt;
    const std::optional<std::int64_t> offset = AudioTimeText::integer(passage.startSeconds);
    if (!offset) return std::nullopt;
    return fmt::format("[{}]({}#t={})", clockOf(passage), path("audio", copy->second), *offset);
}

// Each form begins with a space, so it can follow the statement directly. Without an audio copy
// the time is joined by the speaker, which leaves enough to find the passage in the transcript.
std::string Renderer::marker(const EvidenceClaim& claim) const {
    const auto found = confirmed_.find(claim.key);
    if (found == confirmed_.end()) return " " + std::string(kUnverified);
    if (std::optional<std::string> link = timeLink(found->second)) return std::string(kConfirmed) + *link;
    return std::string(kConfirmed) + clockOf(found->second) + " (" + speakerLabel(found->second) + ")";
}

// Puts the marks of the next `count` statements into the line, each right behind its text. The
// search goes on behind the previous match, so repeated wording is matched in order: "- Yes. Yes."
// with two statements gets a mark after each "Yes.". The cursor moves on even when a text is not
// found, which keeps later lines in step.
std::string Renderer::annotated(std::string_view line, std::size_t count, std::size_t& cursor) const {
    std::string out;
    std::string asides;
    std::string_view rest = line;
    for (std::size_t taken = 0; taken < count && cursor < claims_.size(); ++taken, ++cursor) {
        const EvidenceClaim& claim = claims_[cursor];
        // An empty text would be found at the very start and put its mark in front of the line, so
        // it counts as not found.
        const std::size_t at = claim.text.empty() ? std::string_view::npos : rest.find(claim.text);
        if (at == std::string_view::npos) {
            // The mark waits for the end of the line so that it is not lost, and `rest` stays as
            // it is for the next search.
            asides += marker(claim);
            continue;
        }
        out.append(rest.substr(0, at + claim.text.size()));
        out += marker(claim);
        rest.remove_prefix(at + claim.text.size());
    }
    return out + std::string(rest) + asides;
}

std::string Renderer::annotatedNotes() const {
    // Stops at five signs because Markdown has no seventh heading level; a sixth-level heading
    // keeps its depth.
    static const Regex deeper = *Regex::compile("^#{1,5}\\s");
    static const Regex listItem = *Regex::compile("^([-*+]\\s+|[0-9]+[.)]\\s+)");
    std::vector<std::string> output;
    std::vector<std::string> paragraph;
    // The next statement to mark, shared by paragraphs, list items and table rows. Lines therefore
    // have to be handled in the order of the text.
    std::size_t cursor = 0;
    bool inFence = false;
    // A sentence can run over several lines, so a paragraph is joined before its statements are
    // counted and found. A line that ends the paragraph has to flush first, or it would take the
    // statements that belong to the paragraph and be written above it.
    auto flush = [&] {
        if (paragraph.empty()) return;
        std::string line = joined(paragraph, " ");
        paragraph.clear();
        output.push_back(annotated(line, statementCount(line), cursor));
    };
    for (const std::string& line : lines(meeting_.enhancedNotes)) {
        const std::string trim = trimmed(line);
        // Fenced lines are copied as they are and use up no statement. The opening fence has
        // already flushed, so no paragraph is pending inside, and a fence left open runs to the
        // end of the notes.
        if (trim.starts_with("```")) {
            flush();
            output.push_back(line);
            inFence = !inFence;
        } else if (inFence) {
            output.push_back(line);
        } else if (trim.empty()) {
            flush();
            output.emplace_back();
        } else if (MeetingNoteHeading::title(trim)) {
            flush();
            // Moves a heading down one level, "# Plan" to "## Plan", because the single sign
            // belongs to the note's title. A heading of another form is kept as it stands.
            output.push_back(deeper.isFound(trim) && deeper.firstMatch(trim)->range().begin == 0 ? "#" + trim : line);
        } else if (std::optional<Regex::Match> item = listItem.firstMatch(trim); item && item->range().begin == 0) {
            flush();
            // The count is taken without the list marker, since statementCount() adds its own, but
            // the whole line is annotated, so its indent and marker survive.
            output.push_back(annotated(line, statementCount(trim.substr(item->range().end)), cursor));
        } else if (trim.starts_with('|')) {
            flush();
            // A row with "---" is taken for the line under a table's heading and uses up no
            // statement. Any other row takes exactly one, and once they run out rows are copied
            // unchanged.
            if (trim.find("---") != std::string::npos || cursor >= claims_.size()) {
                output.push_back(line);
                continue;
            }
            const std::string markers = marker(claims_[cursor++]);
            // Puts the mark inside the last cell, so that "| A | B |" keeps its closing bar and
            // its number of columns. A lone "|" is both the first and the last character, so the
            // length test sends it to the other branch.
            if (trim.ends_with('|') && trim.size() > 1) {
                const std::string cells(Whitespace::trimmed(std::string_view(trim).substr(0, trim.size() - 1),
                                                            Whitespace::Set::horizontal));
                output.push_back(cells + markers + " |");
            } else {
                output.push_back(trim + markers);
            }
        } else {
            paragraph.push_back(trim);
        }
    }
    flush();
    return trimmed(joined(output, "\n"));
}

// Answers carry the unverified mark whatever has been confirmed, and they are not part of
// unverifiedCount(), which covers only the statements of the notes.
std::string Renderer::questionsSection() const {
    if (meeting_.questions.empty()) return {};
    std::vector<std::string> out{
        "## Questions and answers", "",
        "AI answers are suggestions and are marked " + std::string(kUnverified) + ". Check the numbered sources."};
    for (const MeetingQuestion& question : meeting_.questions) {
        out.emplace_back();
        out.push_back("### " + oneLine(question.question));
        out.emplace_back();
        out.push_back(trimmed(question.answer) + " " + std::string(kUnverified));
        if (question.sources.empty()) continue;
        out.emplace_back();
        out.emplace_back("Sources to check:");
        int number = 0;
        for (const MeetingAnswerSource& source : question.sources) {
            std::string locator;
            // The ID is tested before it is read, so a source without one matches no passage. A
            // passage found wins over an attachment, and a source with neither, or with an
            // attachment that was not copied, is listed without a place.
            const auto passage =
                std::find_if(meeting_.transcriptSegments.begin(), meeting_.transcriptSegments.end(),
                             [&](const TranscriptSegment& s) { return source.segmentID && s.id == *source.segmentID; });
            if (passage != meeting_.transcriptSegments.end()) {
                locator = " \u00B7 " + timeLink(*passage).value_or(clockOf(*passage));
            } else if (source.attachmentID) {
                if (auto copy = layout_.attachmentFiles.find(*source.attachmentID);
                    copy != layout_.attachmentFiles.end()) {
                    locator = " \u00B7 [" + linkText(copy->second) + "](" + path("attachments", copy->second) + ")";
                }
            }
            out.push_back(fmt::format("{}. **{}:** {}{}", ++number, source.title, oneLine(source.excerpt), locator));
        }
    }
    return joined(out, "\n");
}

std::string Renderer::speakerLabel(const TranscriptSegment& passage) const {
    return MeetingSpeakers::passageSpeaker(roster_, meeting_, passage, options_.yourName);
}

std::string Renderer::transcriptSection() const {
    std::vector<std::string> parts;
    if (!ordered_.empty()) {
        std::vector<std::string> rows;
        for (const TranscriptSegment& passage : ordered_) {
            std::string row = "- " + timeLink(passage).value_or(clockOf(passage)) + " **" + speakerLabel(passage) +
                              ":** " + oneLine(passage.text);
            const auto recording =
                std::find_if(meeting_.audio.begin(), meeting_.audio.end(),
                             [&](const AudioArtifact& audio) { return audio.id == passage.audioArtifactID; });
            // A removed recording still has its entry in the meeting; the remark tells the reader
            // why the time may have no link.
            if (recording != meeting_.audio.end() && recording->isRemoved()) row += " (audio removed)";
            if (std::find(meeting_.pinnedSegmentIDs.begin(), meeting_.pinnedSegmentIDs.end(), passage.id) !=
                meeting_.pinnedSegmentIDs.end()) {
                row += " (pinned)";
            }
            rows.push_back(std::move(row));
        }
        parts.push_back(joined(rows, "\n"));
    }
    const std::string text =
        TranscriptLineHeads::named(trimmed(meeting_.transcript()), MeetingSpeakers::sides(meeting_, options_.yourName));
    // Without passages the stored text is the whole transcript. With them it would repeat the list
    // above, so it is added only when a person edited it, under its own heading.
    if (!text.empty() && ordered_.empty()) {
        parts.push_back(text);
    } else if (!text.empty() && meeting_.transcriptUserEdited()) {
        parts.push_back("### Edited transcript\n\n" + text);
    }
    if (parts.empty()) return {};
    return "## Transcript\n\n" + joined(parts, "\n\n");
}

std::string Renderer::recordingsSection() const {
    if (meeting_.audio.empty()) return {};
    std::vector<std::string> rows;
    for (const AudioArtifact& recording : meeting_.audio) {
        std::string row = fmt::format("- **{}**, part {}", sourceLabel(recording.source), recording.segment + 1);
        if (recording.durationSeconds) row += ", " + clock(*recording.durationSeconds);
        // A copy is linked even for a recording marked as removed; only without one does the row
        // say whether the audio is gone or was merely left out of this export.
        if (auto copy = layout_.audioFiles.find(recording.id); copy != layout_.audioFiles.end()) {
            row += ": [" + linkText(copy->second) + "](" + path("audio", copy->second) + ")";
        } else {
            row += recording.isRemoved() ? ": removed after transcription" : ": not exported";
        }
        rows.push_back(std::move(row));
    }
    return "## Recordings\n\n" + joined(rows, "\n");
}

// Gathers the sections in reading order and leaves out those without content, so no heading stands
// alone. Section helpers return an empty text for this, and joining puts one blank line between
// sections.
std::string Renderer::body() const {
    std::vector<std::string> sections{"# " + meeting_.title};
    // Both lines of the notice begin with ">", which keeps them in one callout. With everything
    // confirmed, or no statements at all, it is left out.
    if (const std::size_t unverified = unverifiedCount(); unverified > 0) {
        sections.push_back(
            fmt::format("> [!warning] {} unverified statement{}\n> Nolt generated these notes. Statements "
                        "marked {} have not been checked against the recording. A check mark (\u2713) "
                        "means a person linked the statement to a source passage.",
                        unverified, unverified == 1 ? "" : "s", kUnverified));
    }
    if (!trimmed(meeting_.enhancedNotes).empty()) sections.push_back("## Enhanced notes\n\n" + annotatedNotes());
    // These are taken from claims_ and not from the notes' text, so a decision or action appears
    // both in its place above and here. Actions become open check boxes; other kinds are not
    // repeated.
    std::vector<std::string> decisions;
    for (const EvidenceClaim& claim : claims_) {
        if (claim.kind == EvidenceClaim::Kind::decision)
            decisions.push_back("- Decision: " + claim.text + marker(claim));
        if (claim.kind == EvidenceClaim::Kind::action) decisions.push_back("- [ ] " + claim.text + marker(claim));
    }
    if (!decisions.empty()) sections.push_back("## Decisions and action items\n\n" + joined(decisions, "\n"));
    if (const std::string notes = trimmed(meeting_.roughNotes); !notes.empty())
        sections.push_back("## My notes\n\n" + notes);
    if (std::string questions = questionsSection(); !questions.empty()) sections.push_back(std::move(questions));
    if (options_.includeTranscript) {
        if (std::string transcript = transcriptSection(); !transcript.empty())
            sections.push_back(std::move(transcript));
    }
    // Comes from the same call as the front matter, so the rows here number exactly what
    // "capture_concerns" says.
    if (const std::vector<std::string> concerns = captureConcerns(); !concerns.empty()) {
        std::vector<std::string> rows;
        for (const std::string& concern : concerns) rows.push_back("- " + concern);
        sections.push_back("## Recording health\n\n" + joined(rows, "\n"));
    }
    if (std::string recordings = recordingsSection(); !recordings.empty()) sections.push_back(std::move(recordings));
    if (!meeting_.attachments.empty()) {
        std::vector<std::string> rows;
        for (const MeetingAttachment& attachment : meeting_.attachments) {
            // The label is the attachment's display name while the address uses the name of its
            // copy, which may differ.
            if (auto copy = layout_.attachmentFiles.find(attachment.id); copy != layout_.attachmentFiles.end()) {
                rows.push_back("- [" + linkText(attachment.displayName) + "](" + path("attachments", copy->second) +
                               ")");
            } else {
                rows.push_back("- " + attachment.displayName + " (not exported)");
            }
        }
        sections.push_back("## Attachments\n\n" + joined(rows, "\n"));
    }
    // An HTML comment, which shows in the source but not in the rendered page. It is added
    // whatever the meeting holds.
    sections.emplace_back(
        "<!-- Exported by Nolt. Re-exporting updates this file only while it is unedited; after you "
        "edit it, Nolt writes a new copy beside it. -->");
    return joined(sections, "\n\n") + "\n";
}

}  // namespace nolt::MarkdownVaultExport
