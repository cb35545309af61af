/*
 * Finds hedging words in a statement and judges which stored evidence links of a meeting still
 * hold. Links and follow-up details refer to a statement by its key, and the links also name a
 * transcript passage by id. Because the notes and transcript can change under them, the statement
 * keys are made afresh by parsing the notes, and passages are looked up among the current
 * segments. The functions keep no state and only read the meeting they are given.
 */
#include "core/notes/NoteEvidence.h"

#include "core/notes/NoteDocument.h"
#include "core/text/AudioTimeText.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <array>
#include <set>
#include <unordered_set>

namespace nolt::NoteEvidence {

namespace {

// Entries are compared with lower-cased text that has straight apostrophes, so they must be
// written that way. The count must match too: a missing entry would leave an empty phrase, which
// is found at offset 0 of every text.
constexpr std::array<std::string_view, 9> kHedgePhrases = {"not sure",    "we'll see",       "we will see",
                                                           "only if",     "subject to",      "not yet decided",
                                                           "not decided", "to be confirmed", "no promises"};

// Compared with whole words, so each inflection needs its own entry: "targeting" is not found
// through "target", nor "if" inside "gift".
constexpr std::array<std::string_view, 37> kHedgeWords = {
    "maybe",    "perhaps",   "possibly",    "potentially",   "probably",  "likely",        "unlikely",  "might",
    "could",    "tentative", "tentatively", "target",        "targeting", "targeted",      "aim",       "aiming",
    "aims",     "hope",      "hopefully",   "ideally",       "roughly",   "approximately", "around",    "if",
    "unless",   "pending",   "provisional", "provisionally", "assuming",  "depends",       "depending", "tbd",
    "estimate", "estimated", "guess",       "try",           "trying"};

struct Finding {
    std::size_t position;  // byte offset in the normalised text; orders like characters
    // Views one of the constant tables, not the scanned text.
    std::string_view hedge;
};

}  // namespace

std::string sourceLabel(std::string_view source) {
    if (source == "microphone") {
        return "Mic";
    }
    if (source == "system") {
        return "System audio";
    }
    if (source == "imported") {
        return "Imported";
    }
    return CaseMapping::capitalizedWords(source);
}

// Each hedge is reported once, in order of first appearance, as spelled in the tables: "Maybe; not
// sure, maybe" gives "maybe" (offset 0) and "not sure" (offset 7).
std::vector<std::string> hedges(std::string_view text) {
    // Lower-cased, with curly apostrophes read as straight ones.
    const std::string lowered = CaseMapping::lowercased(text);
    std::string normalized;
    normalized.reserve(lowered.size());
    for (std::size_t at = 0; at < lowered.size();) {
        if (std::string_view(lowered).substr(at, 3) == "\u2019") {
            normalized += '\'';
            at += 3;
        } else {
            normalized += lowered[at++];
        }
    }

    std::vector<Finding> findings;
    std::set<std::string_view, std::less<>> covered;
    for (const std::string_view phrase : kHedgePhrases) {
        const std::size_t at = normalized.find(phrase);
        if (at == std::string::npos) {
            continue;
        }
        findings.push_back({at, phrase});
        // Splits the phrase so that its words are not reported again on their own: "only if"
        // covers "only" and "if" throughout the text. The last word sets `start` past the size,
        // which ends the loop.
        for (std::size_t start = 0; start <= phrase.size();) {
            const std::size_t space = std::min(phrase.find(' ', start), phrase.size());
            covered.insert(phrase.substr(start, space - start));
            start = space + 1;
        }
    }

    // Words are runs of letters and apostrophes.
    std::size_t wordStart = std::string::npos;
    const auto endWord = [&](std::size_t end) {
        if (wordStart == std::string::npos) {
            return;
        }
        const std::string_view word = std::string_view(normalized).substr(wordStart, end - wordStart);
        const auto listed = std::ranges::find(kHedgeWords, word);
        if (listed != kHedgeWords.end() && !covered.contains(word) &&
            std::ranges::none_of(findings, [&](const Finding& f) { return f.hedge == word; })) {
            findings.push_back({wordStart, *listed});
        }
        wordStart = std::string::npos;
    };
    for (const Utf8::Scalar scalar : Utf8::scalars(normalized)) {
        if (scalar.value == U'\'' || CharacterProperties::isLetter(scalar.value)) {
            if (wordStart == std::string::npos) {
                wordStart = scalar.offset;
            }
        } else {
            endWord(scalar.offset);
        }
    }
    // Closes a word that runs to the end of the text; does nothing after a final full stop.
    endWord(normalized.size());

    // Phrases were collected first, in table order, so text order has to be restored here.
    std::ranges::stable_sort(findings, {}, &Finding::position);
    std::vector<std::string> found;
    for (const Finding& finding : findings) {
        found.emplace_back(finding.hedge);
    }
    return found;
}

std::vector<EvidenceClaim> claims(std::string_view notes) { return NoteDocument::claimsOf(notes); }

// The links a person confirmed whose statement and passage both still exist, in stored order.
// Without links, the notes are not parsed.
std::vector<EvidenceLink> liveLinks(const Meeting& meeting) {
    std::vector<EvidenceLink> live;
    if (meeting.evidenceLinks.empty()) {
        return live;
    }
    std::unordered_set<std::string> keys;
    for (const EvidenceClaim& claim : claims(meeting.enhancedNotes)) {
        keys.insert(claim.key);
    }
    std::unordered_set<UUID> passages;
    for (const TranscriptSegment& segment : meeting.transcriptSegments) {
        passages.insert(segment.id);
    }
    for (const EvidenceLink& link : meeting.evidenceLinks) {
        if (!link.orphanedAt && !link.confirmedByAssistant && keys.contains(link.claimKey) &&
            passages.contains(link.segmentID)) {
            live.push_back(link);
        }
    }
    return live;
}

std::optional<TranscriptSegment> confirmedSegment(const EvidenceClaim& claim, const Meeting& meeting,
                                                  const PassageAudioTest& hasAudio) {
    // Walks from the newest stored link to the oldest, so the last one added wins. A link whose
    // passage is gone or has no audio is passed over for an earlier one.
    for (auto link = meeting.evidenceLinks.rbegin(); link != meeting.evidenceLinks.rend(); ++link) {
        if (link->claimKey != claim.key || link->orphanedAt || link->confirmedByAssistant) {
            continue;
        }
        const auto passage = std::ranges::find(meeting.transcriptSegments, link->segmentID, &TranscriptSegment::id);
        if (passage != meeting.transcriptSegments.end() && hasAudio(*passage)) {
            return *passage;
        }
    }
    return std::nullopt;
}

// One such link with an existing passage is enough; unlike `confirmedSegment`, audio is not asked
// for.
bool confirmedByAssistant(const EvidenceClaim& claim, const Meeting& meeting) {
    return std::ranges::any_of(meeting.evidenceLinks, [&](const EvidenceLink& link) {
        return link.confirmedByAssistant && !link.orphanedAt && link.claimKey == claim.key &&
               std::ranges::find(meeting.transcriptSegments, link.segmentID, &TranscriptSegment::id) !=
                   meeting.transcriptSegments.end();
    });
}

// Returns the first match, or null. The pointer goes into the meeting's own list, so it must not
// outlive the meeting or a change to that list.
const FollowUpDetails* followUpDetails(const Meeting& meeting, std::string_view claimKey) {
    const auto found = std::ranges::find_if(
        meeting.followUpDetails, [&](const FollowUpDetails& details) { return details.claimKey == claimKey; });
    return found == meeting.followUpDetails.end() ? nullptr : &*found;
}

FollowUpPlan plan(const FollowUpDetails& details) { return {details.owner, details.dueDay, details.waitingOn}; }

// Absent parts leave no label or separator: owner "Design" and waiting on "Legal" without a due
// day give "Owner: Design · Waiting on: Legal". With no part set, the text is empty.
std::string FollowUpPlan::text() const {
    std::string out;
    const auto add = [&](std::string_view label, const std::optional<std::string>& value) {
        if (value) {
            out += (out.empty() ? "" : " \u00B7 ") + std::string(label) + *value;
        }
    };
    add("Owner: ", owner);
    add("Due: ", dueDay);
    add("Waiting on: ", waitingOn);
    return out;
}

}  // namespace nolt::NoteEvidence
