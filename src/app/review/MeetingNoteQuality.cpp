/*
 * Drops capture labels line by line, then runs four passes in turn over what is left: action
 * items, decisions, open questions and attendees. The first three gather evidence from the rough
 * notes and the transcript once, as sets of word numbers, then judge the lines of their sections
 * by how many words they share with a single piece of evidence. The attendee pass compares whole
 * lines with the rough notes alone. A Vocabulary belongs to one pass, while one CanonicalForms
 * serves a whole review. Lines travel as views into the text a pass was given and become an owned
 * string when it ends.
 */
#include "app/review/MeetingNoteQuality.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "app/review/NoteGroundingText.h"
#include "core/diagnostics/DiagnosticLog.h"
#include "core/notes/MeetingNoteHeading.h"
#include "core/text/CaseMapping.h"
#include "core/text/Whitespace.h"

namespace nolt::MeetingNoteQuality {

namespace {

using namespace NoteGroundingText;
using Phrases = std::vector<std::string_view>;
using Words = std::vector<std::string>;

// Compared with lowercased text, so the entries must be lowercase.
const Phrases captureSources{"microphone", "mic", "system", "system audio", "imported"};
// Phrases are spelled as canonical text spells them, with the apostrophe of "don't" turned into a
// space. A spoken sentence with one of these backs no action, whatever cue it also holds: "we will
// not ship it" has the cue "will" but is ruled out by "not".
const PhraseSet actionExclusions{"not",   "never",  "cannot",    "don t",    "didn t",   "won t",     "can t",
                                 "isn t", "wasn t", "shouldn t", "declined", "rejected", "cancelled", "canceled",
                                 "if",    "unless", "maybe",     "might",    "perhaps"};
const PhraseSet actionCues{"will",      "ll",   "going to",  "need to",    "needs to",
                           "agreed to", "must", "next step", "action item"};
const PhraseSet negations{"not", "never", "isn t", "don t", "didn t", "won t", "cannot", "can t"};
// "rejected" and "declined" are cues here although they rule a sentence out as an action: turning
// something down is itself a decision.
const PhraseSet decisionCues{"decided",  "agreed",   "chose",    "selected",   "approved",
                             "rejected", "declined", "resolved", "settled on", "signed off"};
const PhraseSet hedges{"maybe",    "might",     "perhaps",    "if",         "unless",
                       "proposed", "suggested", "considered", "considering"};
const Phrases editorialVerbs{"document", "summarize", "write", "capture"};
const Phrases editorialObjects{"discussion", "meeting", "conversation", "notes"};
// Heading lists are compared with what headingTitle returns, not with canonical text, hence the
// hyphen in "follow-up".
const Phrases actionHeadings{"action items", "action item", "actions",    "follow-up",
                             "follow-ups",   "commitments", "next steps", "owners and next steps"};
const Phrases decisionHeadings{"decision", "decisions", "agreements", "decision log"};
const Phrases questionHeadings{"open questions", "unresolved questions", "questions"};
const Phrases attendanceHeadings{"attendees", "participants", "who attended", "people present"};
const Phrases peopleWords{"participant", "participants", "attendee", "attendees", "people"};
const Phrases numberWords{"one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
const Phrases attendanceVerbs{"identified", "present",  "attended",  "joined",   "include",   "included", "includes",
                              "consist",    "consists", "consisted", "comprise", "comprised", "named",    "listed"};

bool among(const Phrases& list, std::string_view word) { return std::ranges::find(list, word) != list.end(); }
bool anyAmong(const Phrases& list, const Words& words) {
    return std::ranges::any_of(words, [&](const std::string& word) { return among(list, word); });
}
// Words as numbers, so that every item is held against every source without comparing texts.
using WordIDs = std::vector<int>;

// A number means something only within the Vocabulary that gave it, so an item must go through the
// same one as the sources it is held against. The evidence tests therefore take their sources as
// non-const: a word seen first in an item gets a number too, one that no source holds.
class Vocabulary {
public:
    // The distinct ids of `words`, sorted; a word seen first gets a new id.
    WordIDs ids(const Words& words) {
        WordIDs found;
        found.reserve(words.size());
        // The size is read before the insertion, so numbers run 0, 1, 2 in the order words are
        // first seen; a known word keeps the number it has.
        for (const std::string& word : words)
            found.push_back(ids_.try_emplace(word, static_cast<int>(ids_.size())).first->second);
        // `contains` is a binary search and fails on unsorted numbers. Dropping repeats makes a
        // word count once in an overlap, however often the item says it.
        std::ranges::sort(found);
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

private:
    std::unordered_map<std::string, int> ids_;
};

// `sources` without repeats: an item is held against each distinct source once, however often
// the meeting said it.
template <class Source, class Key>
void dropRepeats(std::vector<Source>& sources, Key key) {
    // Equal keys must be neighbours for std::unique to find them. The sources lose their original
    // order, which the evidence tests can bear: they ask only whether some source fits.
    std::sort(sources.begin(), sources.end(), [&](const Source& a, const Source& b) { return key(a) < key(b); });
    sources.erase(
        std::unique(sources.begin(), sources.end(), [&](const Source& a, const Source& b) { return key(a) == key(b); }),
        sources.end());
}

bool contains(const WordIDs& sorted, int word) { return std::ranges::binary_search(sorted, word); }
// Counts how many of the item's words the candidate holds: {1, 4, 7} against {4, 7, 9} gives 2.
// The item must be free of repeats or a word would count twice.
std::size_t overlap(const WordIDs& distinctItemWords, const WordIDs& sortedCandidate) {
    return static_cast<std::size_t>(
        std::ranges::count_if(distinctItemWords, [&](int word) { return contains(sortedCandidate, word); }));
}
// True when `required` is empty, so an item without dates or figures is held to the overlap alone.
bool containsAll(const WordIDs& sorted, const WordIDs& required) {
    return std::ranges::all_of(required, [&](int word) { return contains(sorted, word); });
}
bool negated(std::string_view canonicalText) { return containsPhrase(canonicalText, negations); }

std::string trimmedText(std::string_view text) { return std::string(Whitespace::trimmed(text)); }

// The canonical form of each sentence of the sources, made once for every rule that reads it:
// the rules cut the transcript at their own boundaries, which mostly give the same sentences.
class CanonicalForms {
public:
    // The reference stays good while more texts are added, because an unordered_map does not move
    // its elements when it grows. It ends with this object.
    const std::string& of(std::string_view text) {
        // Trimming first lets sentences that were cut with different space around them share one
        // entry.
        const std::string_view key = Whitespace::trimmed(text);
        if (const auto found = forms_.find(key); found != forms_.end()) return found->second;
        return forms_.emplace(std::string(key), canonical(key)).first->second;
    }

private:
    // Lets `find` take a string_view without building a string for each lookup. A stored string
    // and a view of the same text must hash alike, so both go through the string_view hash.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, std::string, Hash, std::equal_to<>> forms_;
};

// For "[Microphone, part 2]" the inner text is "microphone, part 2", cut at the first comma into
// "microphone" and "part 2", which leaves "2" as the number. The whole line must have this form: a
// label followed by spoken text stays. One sign before the number is accepted.
bool isCaptureLabel(std::string_view line) {
    const std::string lower = CaseMapping::lowercased(Whitespace::trimmed(line));
    // The size test comes first because front and back may not be called on an empty string.
    if (lower.size() < 2 || lower.front() != '[' || lower.back() != ']') return false;
    const std::string_view inner = std::string_view(lower).substr(1, lower.size() - 2);
    const std::size_t comma = inner.find(',');
    if (comma == std::string_view::npos || comma == 0 || comma + 1 == inner.size()) return false;
    const std::string_view source = Whitespace::trimmed(inner.substr(0, comma), Whitespace::Set::horizontal);
    const std::string_view part = Whitespace::trimmed(inner.substr(comma + 1), Whitespace::Set::horizontal);
    if (!among(captureSources, source) || !part.starts_with("part ")) return false;
    std::string_view number = part.substr(5);
    if (number.starts_with('+') || number.starts_with('-')) number.remove_prefix(1);
    return isWholeNumber(number);
}

std::optional<std::string> headingTitle(std::string_view line) { return MeetingNoteHeading::title(line); }

// Tells an instruction to the note writer from a note about the meeting. "Summarize the
// discussion" is one, as its first word is a listed verb and a listed object follows; "Document
// the interface" is not, since it names no such object.
bool isEditorialDirective(const Words& canonicalWords) {
    return !canonicalWords.empty() && among(editorialVerbs, canonicalWords.front()) &&
           anyAmong(editorialObjects, canonicalWords);
}

// Steps 6 and 7 of every walk: headings of the step's kind left without content go, and the
// text is trimmed.
std::string finish(std::vector<std::string_view> output, const Phrases& headings) {
    // Going from the last line up keeps the smaller indexes valid after an erase. A section runs
    // to the next heading of whatever kind, and the blank lines in it go with its heading. A
    // heading that had no content to begin with goes as well, and dropped headings are not part of
    // the removal counts.
    for (std::size_t index = output.size(); index-- > 0;) {
        const std::optional<std::string> title = headingTitle(output[index]);
        if (!title || !among(headings, *title)) continue;
        std::size_t next = index + 1;
        bool blank = true;
        while (next < output.size() && !headingTitle(output[next])) {
            blank = blank && Whitespace::trimmed(output[next], Whitespace::Set::horizontal).empty();
            ++next;
        }
        if (blank)
            output.erase(output.begin() + static_cast<std::ptrdiff_t>(index),
                         output.begin() + static_cast<std::ptrdiff_t>(next));
    }
    return trimmedText(joined(output));
}

struct Walked {
    std::string notes;
    int removed = 0;
};

// The section walk: items of the step's sections stay only when `keeps` says so.
Walked walk(std::string_view notes, const Phrases& headings, const std::function<bool(std::string_view)>& keeps) {
    // Views into `notes`, which must outlive the walk; `finish` copies them into the string that
    // is returned.
    std::vector<std::string_view> output;
    int removed = 0;
    bool inSection = false;
    for (std::string_view line : lines(notes)) {
        if (const std::optional<std::string> title = headingTitle(line)) {
            // Every heading decides anew, so a section ends at the next heading that is not in the
            // list.
            inSection = among(headings, *title);
            output.push_back(line);
        } else if (!inSection || Whitespace::isBlank(line) || keeps(line)) {
            // Inside a section a line of prose is judged just like a bullet. Blank lines stay for
            // now, without being counted, and `finish` may still take them.
            output.push_back(line);
        } else {
            ++removed;
        }
    }
    return {finish(std::move(output), headings), removed};
}

// --- Action items

struct ActionSources {
    std::vector<std::string> roughContent;  // content words joined, of rough lines that are no directive
    // Each entry is one sentence, so an item cannot gather its support from words scattered over
    // several.
    std::vector<WordIDs> spoken;            // content words of sentences with a cue and no exclusion
    Vocabulary words;
};

ActionSources actionSources(std::string_view roughNotes, std::string_view transcript, CanonicalForms& forms) {
    ActionSources sources;
    // Rough lines need no cue and are not tested for exclusions: what the person wrote down counts
    // as it stands, but only for an item with the same content words in the same order.
    for (std::string_view line : lines(roughNotes)) {
        const Words words = canonicalWords(line);
        if (words.empty() || isEditorialDirective(words)) continue;
        Words content = contentWords(line);
        std::string joinedContent;
        for (const std::string& word : content) joinedContent += (joinedContent.empty() ? "" : " ") + word;
        // This may be an empty string, which backs nothing: hasActionEvidence turns away an item
        // without content words before it compares.
        sources.roughContent.push_back(std::move(joinedContent));
    }
    // Tested by comparison, not by a search of the four marks: this runs for every character of
    // a transcript of hours.
    const auto endsSentence = [](char c) { return c == '.' || c == '!' || c == '?' || c == '\n'; };
    std::size_t start = 0;
    // Runs one step past the end so that a last sentence without a closing mark is cut too. When
    // the text does end in a mark, that extra step yields an empty sentence, which is skipped
    // below.
    for (std::size_t index = 0; index <= transcript.size(); ++index) {
        if (index < transcript.size() && !endsSentence(transcript[index])) continue;
        const std::string& sentence = forms.of(transcript.substr(start, index - start));
        start = index + 1;
        if (sentence.empty() || containsPhrase(sentence, actionExclusions) || !containsPhrase(sentence, actionCues))
            continue;
        sources.spoken.push_back(sources.words.ids(contentWords(sentence)));
    }
    dropRepeats(sources.spoken, std::identity{});
    return sources;
}

// Recognizes a line that only says there is nothing to do, such as "None" or "No further tasks".
// It is asked before the evidence, since a rough note with the same words could otherwise back the
// line and keep an empty section alive.
bool isNoActionPlaceholder(std::string_view line) {
    const Words words = canonicalWords(stripBullet(line));
    if (words.empty()) return false;
    if (words.front() == "none" || words.front() == "nothing") return true;
    return words.front() == "no" && anyAmong({"action", "actions", "task", "tasks"}, words);
}

// An item is backed either by a rough line with the same content words or by one spoken sentence
// that holds all required words and enough of the rest. An item without content words has no
// evidence, which also keeps the division below from dividing by zero.
bool hasActionEvidence(std::string_view line, ActionSources& sources) {
    const std::string item = canonical(stripBullet(line));
    const Words content = contentWords(item);
    if (content.empty()) return false;
    const Words itemWords = canonicalWords(item);
    Words required;
    // A date or figure must occur in the backing sentence itself. Otherwise "send the budget
    // Friday" could pass on a sentence that shares the other words but names Monday.
    for (const std::string& word : content) {
        if (isDateWord(word) || hasDigit(word)) required.push_back(word);
    }
    // In "Sales will send the budget" the first word says who acts, so "sales" becomes required
    // and a sentence giving the task to someone else does not back the item. The item must go on
    // after "will" for this to apply.
    if (itemWords.size() > 2 && among({"will", "ll"}, itemWords[1])) required.push_back(itemWords.front());
    std::string joinedContent;
    for (const std::string& word : content) joinedContent += (joinedContent.empty() ? "" : " ") + word;
    if (std::ranges::find(sources.roughContent, joinedContent) != sources.roughContent.end()) return true;
    const WordIDs itemDistinct = sources.words.ids(content);
    const WordIDs requiredIDs = sources.words.ids(required);
    // With the 0.6 share below, an item of two or three distinct words needs two of them in the
    // sentence, and one of four or five needs three: 2 of 4 is 0.5 and fails, 3 of 5 is exactly
    // 0.6 and passes.
    const std::size_t needed = content.size() > 1 ? 2 : 1;
    return std::ranges::any_of(sources.spoken, [&](const WordIDs& sentence) {
        if (!containsAll(sentence, requiredIDs)) return false;
        const std::size_t shared = overlap(itemDistinct, sentence);
        return shared >= needed && static_cast<double>(shared) / static_cast<double>(itemDistinct.size()) >= 0.6;
    });
}

// --- Decisions

struct DecisionRough {
    // Canonical text of the line without its bullet, for the comparison of whole lines.
    std::string strippedCanonical;
    bool directive = false;
    bool decisionLead = false;
    WordIDs decisionWords;
};

// Polarity is kept beside the words, so that "agreed not to ship" cannot back a note that says the
// opposite.
struct DecisionCandidate {
    bool negated = false;
    WordIDs decisionWords;
};

struct DecisionSources {
    std::vector<DecisionRough> rough;
    std::vector<DecisionCandidate> candidates;  // rough lines, then spoken sentences, that may back a decision
    Vocabulary words;
};

// Takes a text only if it has a decision cue and no hedge: "we agreed to ship" is taken, "we might
// have agreed" is not.
void addCandidate(DecisionSources& sources, std::string_view text, CanonicalForms& forms) {
    const std::string& canonicalText = forms.of(text);
    if (containsPhrase(canonicalText, hedges) || !containsPhrase(canonicalText, decisionCues)) return;
    // The question mark has to be looked for in the raw text, as the canonical form no longer has
    // it.
    if (text.find('?') != std::string_view::npos) return;
    // The canonical text has the text's words already.
    sources.candidates.push_back({negated(canonicalText), sources.words.ids(decisionWords(canonicalText))});
}

DecisionSources decisionSources(std::string_view roughNotes, std::string_view transcript, CanonicalForms& forms) {
    DecisionSources sources;
    std::vector<std::string_view> roughLines;
    for (std::string_view line : lines(roughNotes)) {
        if (Whitespace::isBlank(line)) continue;
        roughLines.push_back(line);
        const std::string stripped = canonical(stripBullet(line));
        // The space after each lead word asks for a whole word with something behind it, so a bare
        // "Decisions" line is no lead.
        sources.rough.push_back({.strippedCanonical = stripped,
                                 .directive = isEditorialDirective(canonicalWords(line)),
                                 .decisionLead = stripped.starts_with("decision ") ||
                                                 stripped.starts_with("decisions ") || stripped.starts_with("decided "),
                                 .decisionWords = sources.words.ids(decisionWords(line))});
    }
    // A rough line can thus serve twice, as a line compared directly and as a candidate under the
    // same cue and hedge rules as speech.
    for (std::string_view line : roughLines) addCandidate(sources, line, forms);
    for (std::string_view sentence : sentences(transcript)) addCandidate(sources, sentence, forms);
    dropRepeats(sources.candidates, [](const DecisionCandidate& candidate) {
        return std::tie(candidate.negated, candidate.decisionWords);
    });
    return sources;
}

// "None" is enough by its first word. A line opening with "No" or "There were" counts only when it
// also holds "decision" or "decisions", so "No refunds after May" is still judged by its evidence.
bool isNoDecisionPlaceholder(std::string_view line) {
    const Words words = canonicalWords(stripBullet(line));
    if (words.empty()) return false;
    if (words.front() == "none") return true;
    const bool lead = words.front() == "no" || (words.size() > 1 && words[0] == "there" && words[1] == "were");
    return lead && anyAmong({"decision", "decisions"}, words);
}

// Rough lines are tried first, by equal text or as a decision lead with enough shared words, then
// the candidates, where polarity and the required words must agree too.
bool hasDecisionEvidence(std::string_view line, DecisionSources& sources) {
    const std::string_view item = stripBullet(line);
    const Words itemTexts = decisionWords(item);
    if (itemTexts.empty()) return false;
    const WordIDs itemWords = sources.words.ids(itemTexts);
    // At least 1 from here on, because an item without decision words has returned already;
    // `enough` divides by it.
    const std::size_t n = itemWords.size();
    const std::string itemCanonical = canonical(item);
    const bool itemNegated = negated(itemCanonical);
    Words requiredTexts;
    for (const std::string& word : itemTexts) {
        if (isDateWord(word) || hasDigit(word)) requiredTexts.push_back(word);
    }
    const WordIDs required = sources.words.ids(requiredTexts);
    auto enough = [&](const WordIDs& candidate) {
        const std::size_t shared = overlap(itemWords, candidate);
        // Stricter than for actions: at a share of 0.8, items of up to four words need every word
        // (3 of 4 is 0.75), and the first that may miss one has five (4 of 5).
        return shared >= (n > 1 ? 2 : n) && static_cast<double>(shared) / static_cast<double>(n) >= 0.8;
    };
    for (const DecisionRough& rough : sources.rough) {
        if (rough.directive) continue;
        if (rough.strippedCanonical == itemCanonical) return true;
        // A line that opens as a decision needs no cue word to count.
        if (rough.decisionLead && enough(rough.decisionWords)) return true;
    }
    return std::ranges::any_of(sources.candidates, [&](const DecisionCandidate& candidate) {
        return candidate.negated == itemNegated && containsAll(candidate.decisionWords, required) &&
               enough(candidate.decisionWords);
    });
}

// --- Open questions

struct AskedQuestion {
    bool negated = false;
    WordIDs content;
};

struct AskedQuestions {
    std::vector<AskedQuestion> asked;
    Vocabulary words;
};

AskedQuestions askedQuestions(std::string_view roughNotes, std::string_view transcript, CanonicalForms& forms) {
    AskedQuestions sources;
    for (std::string_view text : {roughNotes, transcript}) {
        // Evidence is limited to what was put as a question, in the rough notes or aloud; a
        // statement on the same subject does not back an open question.
        for (std::string_view question : questions(text)) {
            // Without its "?", which the canonical form drops: the sentence the action rule cut.
            const std::string& canonicalText = forms.of(question.substr(0, question.size() - 1));
            sources.asked.push_back({negated(canonicalText), sources.words.ids(contentWords(canonicalText))});
        }
    }
    dropRepeats(sources.asked,
                [](const AskedQuestion& question) { return std::tie(question.negated, question.content); });
    return sources;
}

bool hasQuestionEvidence(std::string_view line, AskedQuestions& sources) {
    const WordIDs itemWords = sources.words.ids(contentWords(line));
    // Two distinct content words are the least that can tell one question from another. This also
    // drops a bare "None", so the step needs no placeholder test.
    if (itemWords.size() < 2) return false;
    const bool itemNegated = negated(canonical(line));
    return std::ranges::any_of(sources.asked, [&](const AskedQuestion& question) {
        const std::size_t shared = overlap(itemWords, question.content);
        return question.negated == itemNegated && shared >= 2 &&
               static_cast<double>(shared) >= 0.75 * static_cast<double>(itemWords.size());
    });
}

// --- Attendees

bool isAttendanceClaim(std::string_view text) {
    const Words words = canonicalWords(text);
    bool count = false;
    // Starts at 1 because each word is looked at together with the one before it.
    for (std::size_t index = 1; index < words.size(); ++index) {
        if (among(peopleWords, words[index]) &&
            (among(numberWords, words[index - 1]) || isWholeNumber(words[index - 1]))) {
            count = true;
        }
    }
    return count || (anyAmong(attendanceVerbs, words) && anyAmong(peopleWords, words));
}

// Does not use `walk`, because this step also judges lines outside its sections: an attendance
// claim is deleted wherever it stands. The transcript is no evidence here, since being spoken of
// does not show that someone was present.
Walked attendees(std::string_view notes, std::string_view roughNotes) {
    std::vector<std::string> roughKeys;
    for (std::string_view line : lines(roughNotes)) roughKeys.push_back(canonical(stripBullet(line)));
    // Sorted for the binary search below.
    std::ranges::sort(roughKeys);
    std::vector<std::string_view> output;
    int removed = 0;
    bool inSection = false;
    for (std::string_view line : lines(notes)) {
        if (const std::optional<std::string> title = headingTitle(line)) {
            inSection = among(attendanceHeadings, *title);
            output.push_back(line);
            continue;
        }
        const std::string_view stripped = stripBullet(line);
        const std::string key = canonical(stripped);
        // A line with no canonical text stays, and so does one that equals a rough line, whether
        // or not it is a claim. Inside an attendance section nothing else stays; outside it, lines
        // that make no claim do.
        const bool keep =
            key.empty() || std::ranges::binary_search(roughKeys, key) || (!inSection && !isAttendanceClaim(stripped));
        if (keep) {
            output.push_back(line);
        } else {
            ++removed;
        }
    }
    return {finish(std::move(output), attendanceHeadings), removed};
}

Walked actionItems(std::string_view notes, std::string_view roughNotes, std::string_view transcript,
                   CanonicalForms& forms) {
    // Gathered once, before the walk, and shared by all its lines.
    ActionSources sources = actionSources(roughNotes, transcript, forms);
    return walk(notes, actionHeadings, [&](std::string_view line) {
        return !isNoActionPlaceholder(line) && hasActionEvidence(line, sources);
    });
}

Walked decisions(std::string_view notes, std::string_view roughNotes, std::string_view transcript,
                 CanonicalForms& forms) {
    DecisionSources sources = decisionSources(roughNotes, transcript, forms);
    return walk(notes, decisionHeadings, [&](std::string_view line) {
        return !isNoDecisionPlaceholder(line) && hasDecisionEvidence(line, sources);
    });
}

Walked openQuestions(std::string_view notes, std::string_view roughNotes, std::string_view transcript,
                     CanonicalForms& forms) {
    AskedQuestions asked = askedQuestions(roughNotes, transcript, forms);
    return walk(notes, questionHeadings, [&](std::string_view line) { return hasQuestionEvidence(line, asked); });
}

}  // namespace

Review review(std::string_view notes, std::string_view roughNotes, std::string_view transcript) {
    Review result;
    std::vector<std::string_view> kept;
    for (std::string_view line : lines(notes)) {
        // Labels go before the passes, which would otherwise judge one inside their sections as an
        // item and count it under the wrong kind.
        if (isCaptureLabel(line)) {
            ++result.removed.captureLabels;
        } else {
            kept.push_back(line);
        }
    }
    // Must outlive the passes that share it: the sentences the action pass has put in canonical
    // form are looked up again by the next two.
    CanonicalForms forms;
    Walked step = actionItems(joined(kept), roughNotes, transcript, forms);
    result.removed.actions = step.removed;
    // `step.notes` is read while the new result is built and replaced only afterwards, so the
    // views into it hold for the whole pass.
    step = decisions(step.notes, roughNotes, transcript, forms);
    result.removed.decisions = step.removed;
    step = openQuestions(step.notes, roughNotes, transcript, forms);
    result.removed.questions = step.removed;
    step = attendees(step.notes, roughNotes);
    result.removed.attendees = step.removed;
    result.notes = std::move(step.notes);
    return result;
}

std::string reviewGeneratedNotes(std::string_view notes, std::string_view roughNotes, std::string_view transcript) {
    return review(notes, roughNotes, transcript).notes;
}

// The single steps leave capture labels alone; `review` is what drops them. Canonical forms made
// here last for one call.
std::string groundActionItems(std::string_view notes, std::string_view roughNotes, std::string_view transcript) {
    CanonicalForms forms;
    return actionItems(notes, roughNotes, transcript, forms).notes;
}
std::string groundDecisions(std::string_view notes, std::string_view roughNotes, std::string_view transcript) {
    CanonicalForms forms;
    return decisions(notes, roughNotes, transcript, forms).notes;
}
std::string groundOpenQuestions(std::string_view notes, std::string_view roughNotes, std::string_view transcript) {
    CanonicalForms forms;
    return openQuestions(notes, roughNotes, transcript, forms).notes;
}
std::string groundAttendees(std::string_view notes, std::string_view roughNotes) {
    return attendees(notes, roughNotes).notes;
}

void logRemovals(const Removals& removed) {
    // `kind` is taken by value so that it can be moved into the event.
    auto log = [](DiagnosticValue kind, int count) {
        if (count == 0) return;
        DiagnosticLog::event(
            DiagnosticCategory::writing, "notes.review.removed",
            {{DiagnosticField::kind, std::move(kind)}, {DiagnosticField::count, DiagnosticValue::integer(count)}});
    };
    log(DiagnosticValue::token("captureLabel"), removed.captureLabels);
    log(DiagnosticValue::token("action"), removed.actions);
    log(DiagnosticValue::token("decision"), removed.decisions);
    log(DiagnosticValue::token("question"), removed.questions);
    log(DiagnosticValue::token("attendee"), removed.attendees);
}

}  // namespace nolt::MeetingNoteQuality
