/*
 * Answers questions about the evidence behind AI note statements by combining the link rules of
 * NoteEvidence with transcript search and quotation checks. A passage lookup tries a confirmed
 * link first and falls back to search hits. The Markdown section takes its own route: it joins
 * each statement to a live link, then to a passage and a recording, and otherwise reports
 * assistant links or missing quotations. Meetings are only read, and no state is kept between
 * calls.
 */
#include "core/notes/EvidenceReview.h"

#include "core/notes/NoteDocument.h"
#include "core/notes/NoteEvidence.h"
#include "core/transcript/TranscriptSearch.h"
#include "core/transcript/TranscriptTimeline.h"

#include <fmt/format.h>

#include <algorithm>

namespace nolt::EvidenceReview {

namespace {

// Hits below this score are dropped; one of exactly 0.3 stays.
constexpr double kSuggestionScore = 0.3;
constexpr std::size_t kSuggestions = 3;

// The line of a statement whose first live link, passage and recording were all found.
std::string linkedLine(const EvidenceClaim& claim, const TranscriptSegment& passage, const AudioArtifact& recording,
                       bool linksToFiles) {
    // This is the passage's own startSeconds, not the meeting clock value that passage() computes,
    // because the link's "#t=" counts from the start of the audio file. 12.34 is written as
    // "12.3".
    const std::string time = fmt::format("{:.1f}", passage.startSeconds);
    std::string audio;
    // Tested before `linksToFiles`, so a removed recording never gets a link to a file that is
    // gone.
    if (recording.isRemoved()) {
        audio = fmt::format("{} audio at {}s (recording removed after transcription)", passage.source.rawValue, time);
    } else if (linksToFiles) {
        audio = fmt::format("[Audio]({}#t={})", recording.relativePath, time);
    } else {
        audio = fmt::format("{} audio at {}s in Nolt", passage.source.rawValue, time);
    }
    return fmt::format("- **{} \u00B7 Linked by user:** {} \u00B7 {}", EvidenceClaim::title(claim.kind), claim.text,
                       audio);
}

}  // namespace

std::vector<EvidenceClaim> claims(std::string_view notes) { return NoteEvidence::claims(notes); }

std::vector<EvidenceLink> liveLinks(const Meeting& meeting) { return NoteEvidence::liveLinks(meeting); }

std::vector<EvidenceLink> orphanedLinks(const Meeting& meeting) {
    std::vector<EvidenceLink> orphaned;
    std::ranges::copy_if(meeting.evidenceLinks, std::back_inserter(orphaned),
                         [](const EvidenceLink& link) { return link.orphanedAt.has_value(); });
    return orphaned;
}

std::optional<TranscriptSegment> confirmedSegment(const EvidenceClaim& claim, const Meeting& meeting,
                                                  const AudioTest& hasAudio) {
    return NoteEvidence::confirmedSegment(claim, meeting, hasAudio);
}

bool isConfirmed(const EvidenceClaim& claim, const Meeting& meeting, const AudioTest& hasAudio) {
    return confirmedSegment(claim, meeting, hasAudio).has_value();
}

std::optional<ClaimPassage> passage(const EvidenceClaim& claim, const Meeting& meeting, const AudioTest& hasAudio) {
    // A confirmation wins outright; no search is run and no score is compared.
    if (std::optional<TranscriptSegment> confirmed = confirmedSegment(claim, meeting, hasAudio)) {
        const double seconds = TranscriptTimeline::meetingSeconds(*confirmed, meeting);
        return ClaimPassage{std::move(*confirmed), seconds, true};
    }
    // Works on a copy so that the marker, which is not part of what was said, does not take part
    // in the search. The caller's claim keeps its text.
    EvidenceClaim searched = claim;
    if (searched.text.starts_with(NoteDocument::unsupportedFlag)) {
        searched.text.erase(0, NoteDocument::unsupportedFlag.size());
    }
    // The list is already cut to three hits, so when none of them passes `hasAudio` the result is
    // empty even if a weaker hit would have passed. `hasAudio` is called directly and must hold a
    // function.
    for (const TranscriptHit& hit : suggestedPassages(searched, meeting)) {
        if (hasAudio(hit.segment())) {
            return ClaimPassage{hit.segment(), hit.meetingSeconds, false};
        }
    }
    return std::nullopt;
}

std::vector<TranscriptHit> suggestedPassages(const EvidenceClaim& claim, const Meeting& meeting) {
    std::vector<TranscriptHit> hits = TranscriptSearch::hits(meeting, claim.text);
    std::erase_if(hits, [](const TranscriptHit& hit) { return hit.score < kSuggestionScore; });
    if (hits.size() > kSuggestions) {
        // Cutting the tail keeps the strongest hits only because the search returns them best
        // first.
        hits.resize(kSuggestions);
    }
    return hits;
}

QuoteCheck quoteCheck(const Meeting& meeting) {
    // A transcript "a b" with passages "a" and "b" gives "a b\na\nb". An empty passage still adds
    // its newline. quoteCheckHolds() walks exactly this layout, so the two must change together.
    std::string text = meeting.transcript();
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        text += '\n';
        text += segment.text;
    }
    return QuoteCheck(std::move(text));
}

bool quoteCheckHolds(const QuoteCheck& check, const Meeting& meeting) {
    std::string_view held = check.transcript();
    const std::string& transcript = meeting.transcript();
    // Each step strips one expected piece from the front of the held text. For "a b\na\nb" that is
    // "a b", then "\na", then "\nb".
    if (!held.starts_with(transcript)) return false;
    held.remove_prefix(transcript.size());
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        if (held.empty() || held.front() != '\n') return false;
        held.remove_prefix(1);
        if (!held.starts_with(segment.text)) return false;
        held.remove_prefix(segment.text.size());
    }
    // Text left over means the checker was built when the meeting had more passages or longer
    // text.
    return held.empty();
}

bool quotes(const EvidenceClaim& claim) {
    return claim.text.find('"') != std::string::npos || claim.text.find("\u201C") != std::string::npos;
}

std::vector<std::string> unmatchedQuotes(const EvidenceClaim& claim, const Meeting& meeting, const QuoteCheck* check) {
    if (!quotes(claim)) {
        return {};
    }
    // A given checker is used as it is; whether it still fits the meeting is for the caller to
    // establish with quoteCheckHolds().
    if (check != nullptr) {
        return check->unmatched(claim.text);
    }
    return quoteCheck(meeting).unmatched(claim.text);
}

std::optional<std::string> markdown(const Meeting& meeting, bool linksToFiles) {
    const std::vector<EvidenceClaim> statements = claims(meeting.enhancedNotes);
    if (statements.empty()) {
        return std::nullopt;
    }
    const std::vector<EvidenceLink> live = liveLinks(meeting);
    // Built once here and shared by the statements, since it copies the whole transcript.
    const QuoteCheck check = quoteCheck(meeting);
    std::string section = "## Evidence review\n";
    for (const EvidenceClaim& claim : statements) {
        // The newline goes before each line: the first one makes the blank line under the heading,
        // later ones separate the items, and the section ends without a newline.
        section += '\n';
        // Takes the first live link with the statement's key. No audio test applies here, so a
        // removed recording still counts as linked and linkedLine() words it differently.
        const auto link = std::ranges::find(live, claim.key, &EvidenceLink::claimKey);
        const TranscriptSegment* passage = nullptr;
        const AudioArtifact* recording = nullptr;
        if (link != live.end()) {
            const auto found = std::ranges::find(meeting.transcriptSegments, link->segmentID, &TranscriptSegment::id);
            if (found != meeting.transcriptSegments.end()) {
                passage = &*found;
                const auto listed = std::ranges::find(meeting.audio, passage->audioArtifactID, &AudioArtifact::id);
                // The pointers refer into `meeting`, which does not change during the loop. A
                // recording the meeting no longer lists leaves this null, and the statement is
                // then treated as not linked by a person.
                recording = listed != meeting.audio.end() ? &*listed : nullptr;
            }
        }
        if (passage != nullptr && recording != nullptr) {
            section += linkedLine(claim, *passage, *recording, linksToFiles);
        } else if (NoteEvidence::confirmedByAssistant(claim, meeting)) {
            section += fmt::format("- **{} \u00B7 Linked by an assistant, not checked by a person:** {}",
                                   EvidenceClaim::title(claim.kind), claim.text);
        } else {
            // The quotation check runs only for statements that neither a person's nor an
            // assistant's link covers.
            const bool quoteMissing = !unmatchedQuotes(claim, meeting, &check).empty();
            section +=
                fmt::format("- **{} \u00B7 {}:** {}", EvidenceClaim::title(claim.kind),
                            quoteMissing ? "Unverified, quote not found in transcript" : "Unverified", claim.text);
        }
    }
    return section;
}

}  // namespace nolt::EvidenceReview
