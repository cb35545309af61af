/*
 * Learns how misheard terms are spelled and proposes the spelling for later passages. record takes
 * a term from an edit that the passage revisions prove, while recordNote takes one as stated; each
 * appends to its own list in the meeting. suggestion gathers the rules in force at a passage's
 * start through activeRules, drops those that contradict each other, and returns the first
 * replacement that alters the text. Learning and suggesting both search with phrasePattern, so a
 * phrase means the same in each, apart from letter case.
 */
#include "core/transcript/MeetingTermContext.h"

#include "core/model/Meeting.h"
#include "core/text/CaseMapping.h"
#include "core/text/ConstantRegex.h"
#include "core/text/Graphemes.h"
#include "core/text/Locales.h"
#include "core/text/Regex.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"
#include "core/transcript/MeetingClock.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace nolt::MeetingTermContext {

namespace {

const Regex& form() {
    // Each separator is a single character and opens a new part, with at most three after the
    // first: "x-ray unit 2" has four parts and passes, "x-ray unit 2 b" has five and fails.
    static const Regex pattern = constantRegex("^[\\p{L}\\p{N}]+(?:[ '-][\\p{L}\\p{N}]+){0,3}$");
    return pattern;
}

// The word boundaries keep longer words from counting as cues: "not" is found, "note" is not.
const Regex& contradiction() {
    static const Regex pattern =
        constantRegex("(?i)\\b(?:not|actually|sorry|correction|spelled|spell|means|stands for)\\b");
    return pattern;
}

bool hasTermShape(std::string_view term) {
    // Counts characters as a reader sees them, so a letter with a combining accent is one. The
    // pattern limits the number of words but not their length, which is why the count needs its
    // own upper bound.
    const std::size_t characters = Graphemes::count(term);
    return characters >= 2 && characters <= 80 && term.find('@') == std::string_view::npos &&
           term.find("://") == std::string_view::npos && form().matchesWhole(term);
}

// A pattern that finds `phrase` as whole words: its words taken literally, any run of white
// space between them, and no letter or digit right before or after.
std::optional<Regex> phrasePattern(std::string_view phrase, bool caseInsensitive) {
    std::string joined;
    for (const std::string_view word : Whitespace::split(phrase, Whitespace::Set::whiteSpace)) {
        if (!word.empty()) {
            joined += (joined.empty() ? "" : "\\s+") + Regex::escaped(word);
        }
    }
    // A blank phrase would leave a pattern of nothing but the two side conditions, which could
    // match empty places in a text.
    if (joined.empty()) {
        return std::nullopt;
    }
    // The side conditions look at letters and digits only, so "foo" is found in "foo_bar" but not
    // in "foobar". Escaping the words keeps characters such as a dot from acting as pattern
    // syntax.
    const std::string source =
        std::string(caseInsensitive ? "(?i)" : "") + "(?<![\\p{L}\\p{N}])" + joined + "(?![\\p{L}\\p{N}])";
    auto compiled = Regex::compile(source);
    if (!compiled) {
        return std::nullopt;
    }
    return std::move(*compiled);
}

// Equal letter case aside, without regard to any locale.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
    return CaseMapping::caseFolded(a) == CaseMapping::caseFolded(b);
}

const TranscriptSegment* firstPassage(const Meeting& meeting, const UUID& id) {
    const auto found = std::find_if(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                                    [&](const TranscriptSegment& segment) { return segment.id == id; });
    return found == meeting.transcriptSegments.end() ? nullptr : &*found;
}

// A common view of a correction or a note, so that suggestion can treat both alike. The pointers
// are borrowed from the meeting's lists and hold only while those lists stay unchanged.
struct Rule {
    const UUID* id;
    const std::string* heardAs;
    const std::string* canonical;
};

// The rules that apply to a passage starting at `start`: active corrections in stored order,
// then active notes.
std::vector<Rule> activeRules(const TranscriptSegment& passage, double start, const Meeting& meeting) {
    std::vector<Rule> rules;
    for (const MeetingTermCorrection& correction : meeting.termCorrections) {
        // A rule starts strictly after its time: with 110, a passage starting at 110 is skipped
        // and one at 110.5 is covered. Written as a negated comparison, the test also skips a
        // correction whose time is not a number.
        if (correction.sourceSegmentID == passage.id || !(correction.effectiveAfterSeconds < start)) {
            continue;
        }
        // A correction rests on the edit it was learned from. Once its source passage reads
        // differently the correction is passed over, though it stays stored and applies again if
        // that text returns.
        const bool sourceUnchanged = std::any_of(meeting.transcriptSegments.begin(), meeting.transcriptSegments.end(),
                                                 [&](const TranscriptSegment& segment) {
                                                     return segment.id == correction.sourceSegmentID &&
                                                            segment.text == correction.sourceAcceptedText;
                                                 });
        if (sourceUnchanged) {
            rules.push_back({&correction.id, &correction.heardAs, &correction.canonical});
        }
    }
    // A note has no source passage, so its time alone decides.
    for (const MeetingTermNote& note : meeting.termNotes) {
        if (note.effectiveAfterSeconds < start) {
            rules.push_back({&note.id, &note.heardAs, &note.canonical});
        }
    }
    return rules;
}

}  // namespace

bool record(std::string_view heardAs, std::string_view canonical, const UUID& sourceSegmentID, Meeting& meeting,
            Timestamp at) {
    const std::string_view h = Whitespace::trimmed(heardAs);
    const std::string_view c = Whitespace::trimmed(canonical);
    // The terms are compared exactly here, so a pair such as "acme" and "Acme" is allowed.
    if (!hasTermShape(h) || !hasTermShape(c) || h == c) {
        return false;
    }
    const TranscriptSegment* passage = firstPassage(meeting, sourceSegmentID);
    if (!passage) {
        return false;
    }
    // A pure change of letter case is learned with patterns that respect letter case.
    const bool caseInsensitive = !equalIgnoringCase(h, c);
    // For "acme" to "Acme", ignoring letter case would find the phrase in a previous text that
    // already read "Acme", and the edit would prove nothing.
    const std::optional<Regex> heard = phrasePattern(h, caseInsensitive);
    const std::optional<Regex> spelled = phrasePattern(c, caseInsensitive);
    if (!heard || !spelled) {
        return false;
    }
    // The term is tied to an edit: the text before it held the misheard phrase, and the edit
    // produced the passage's current text.
    const bool fromAnEdit = std::any_of(
        meeting.passageRevisions.begin(), meeting.passageRevisions.end(), [&](const PassageRevision& revision) {
            // The edit must already be stored, as acceptPassageText does, before a term can be
            // learned from it. After edits from A to B to C, only the revision that produced C
            // counts, so the phrase has to occur in B.
            return revision.segmentID == sourceSegmentID && revision.acceptedText == passage->text &&
                   heard->isFound(revision.previousText);
        });
    if (!fromAnEdit || !spelled->isFound(passage->text)) {
        return false;
    }
    // The same pair learned from another passage is stored separately, with its own time and its
    // own source text to depend on.
    const bool known = std::any_of(
        meeting.termCorrections.begin(), meeting.termCorrections.end(), [&](const MeetingTermCorrection& correction) {
            return correction.sourceSegmentID == sourceSegmentID && equalIgnoringCase(correction.heardAs, h) &&
                   equalIgnoringCase(correction.canonical, c);
        });
    if (known) {
        return false;
    }
    // The rule takes effect at the end of the source passage in meeting time: a start of 100 and a
    // length of 8 give 108. A negative length counts as 0.
    const double effective =
        MeetingClock(meeting).seconds(*passage) + std::max(0.0, passage->endSeconds - passage->startSeconds);
    meeting.termCorrections.push_back(MeetingTermCorrection{.sourceSegmentID = sourceSegmentID,
                                                            .sourceAcceptedText = passage->text,
                                                            .heardAs = std::string(h),
                                                            .canonical = std::string(c),
                                                            .effectiveAfterSeconds = effective,
                                                            .createdAt = at});
    return true;
}

bool recordNote(std::string_view heardAs, std::string_view canonical, double effectiveAfterSeconds, Meeting& meeting,
                Timestamp at) {
    const std::string_view h = Whitespace::trimmed(heardAs);
    const std::string_view c = Whitespace::trimmed(canonical);
    // The finite check is needed beside the sign check, because a value that is not a number also
    // fails the test for being below 0.
    if (!hasTermShape(h) || !hasTermShape(c) || h == c || !std::isfinite(effectiveAfterSeconds) ||
        effectiveAfterSeconds < 0) {
        return false;
    }
    const bool known =
        std::any_of(meeting.termNotes.begin(), meeting.termNotes.end(), [&](const MeetingTermNote& note) {
            return equalIgnoringCase(note.heardAs, h) && equalIgnoringCase(note.canonical, c) &&
                   note.effectiveAfterSeconds == effectiveAfterSeconds;
        });
    if (known) {
        return false;
    }
    meeting.termNotes.push_back(MeetingTermNote{.heardAs = std::string(h),
                                                .canonical = std::string(c),
                                                .effectiveAfterSeconds = effectiveAfterSeconds,
                                                .createdAt = at});
    return true;
}

std::optional<MeetingTermSuggestion> suggestion(const TranscriptSegment& segment, const Meeting& meeting) {
    const std::string& text = segment.text;
    if (contradiction().isFound(text)) {
        return std::nullopt;
    }
    const std::vector<Rule> rules = activeRules(segment, MeetingClock(meeting).seconds(segment), meeting);
    if (rules.empty()) {
        return std::nullopt;
    }
    // Heard-as phrases compare as the person's locale does, letter case aside.
    const std::string locale = Locales::current();
    // Accents still count, so "resume" and "résumé" are different phrases.
    const TextFolding::FoldOptions localCase{.caseInsensitive = true, .diacriticInsensitive = false, .locale = locale};
    std::vector<std::string> heardKeys;
    heardKeys.reserve(rules.size());
    for (const Rule& rule : rules) {
        heardKeys.push_back(TextFolding::folded(*rule.heardAs, localCase));
    }
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const Rule& rule = rules[r];
        // Two rules that spell one heard-as phrase differently silence each other.
        bool ambiguous = false;
        // The loop also meets rule r itself, which is harmless because its spelling equals its
        // own. Spellings are compared exactly, so "Acme" and "ACME" for one phrase conflict, and a
        // note can silence a correction as well as the reverse.
        for (std::size_t other = 0; other < rules.size() && !ambiguous; ++other) {
            ambiguous = heardKeys[other] == heardKeys[r] && *rules[other].canonical != *rule.canonical;
        }
        if (ambiguous) {
            continue;
        }
        // Letter case is ignored here even for rules that record learned with respect to it, so
        // "acme" also finds "ACME".
        const std::optional<Regex> heard = phrasePattern(*rule.heardAs, true);
        const std::optional<Regex> spelled = phrasePattern(*rule.canonical, true);
        if (!heard || !spelled) {
            continue;
        }
        // A passage that already uses the spelling somewhere keeps its other spellings, unless
        // the rule only changes letter case.
        if (!equalIgnoringCase(*rule.heardAs, *rule.canonical) && spelled->isFound(text)) {
            continue;
        }
        if (!heard->isFound(text)) {
            continue;
        }
        std::string proposed = heard->replacingAll(text, *rule.canonical);
        // A rule from "acme" to "Acme" also matches a text that already reads "Acme", and the
        // replacement changes nothing. The next rule then gets its turn.
        if (proposed == text) {
            continue;
        }
        return MeetingTermSuggestion{.segmentID = segment.id,
                                     .ruleID = *rule.id,
                                     .heardAs = *rule.heardAs,
                                     .canonical = *rule.canonical,
                                     .originalText = text,
                                     .proposedText = std::move(proposed)};
    }
    return std::nullopt;
}

}  // namespace nolt::MeetingTermContext
