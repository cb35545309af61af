/*
 * Gathers possible names for one speaker from self-introductions, recording labels, invitees and
 * names mentioned in the meeting's texts, in that order of preference. A Lexicon built from the
 * texts comes first, because introductions and mentions are both checked against it. The names
 * found are then pooled, so that a lone first name can grow into a full name known from another
 * source. Last, the candidates are walked in order, dropping names in use and repeats, until the
 * limit is reached.
 */
#include "app/speakers/SpeakerNameSuggestions.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Regex.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

// The key under which names and words are compared here; the spelling that is shown stays
// untouched.
std::string normalized(std::string_view text) { return CaseMapping::lowercased(Whitespace::trimmed(text)); }

// Splits at the space character only and drops empty pieces: "Ana  Li" gives "Ana" and "Li". The
// pieces are views, so `text` must outlive them.
std::vector<std::string_view> spaced(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // The clamp to the size ends the loop: without it a missing space would give npos, and
        // npos + 1 wraps round to 0.
        const std::size_t space = std::min(text.find(' ', start), text.size());
        if (space > start) pieces.push_back(text.substr(start, space - start));
        start = space + 1;
    }
    return pieces;
}

std::string joined(const std::vector<std::string_view>& words) {
    std::string text;
    for (std::string_view word : words) {
        if (!text.empty()) text += ' ';
        text += word;
    }
    return text;
}

// Keeps empty lines: "a\n" gives "a" and "", and an empty text gives one empty line. The results
// are views into `text`.
std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        found.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return found;
        start = end + 1;
    }
}

// Capitalised words that are refused as names. Entries must be lower case, since they are looked
// up by normalized(). A listed word is refused even where it is a real name, such as June; "may"
// is not listed, so May can pass.
const std::unordered_set<std::string>& notNames() {
    static const std::unordered_set<std::string> words = {
        "hi",     "hello",  "hey",       "thanks",   "thank",     "great",     "okay",     "ok",       "yes",
        "yeah",   "no",     "sorry",     "wait",     "right",     "sure",      "well",     "so",       "and",
        "but",    "also",   "please",    "good",     "nice",      "cool",      "perfect",  "actually", "maybe",
        "let",    "just",   "today",     "tomorrow", "yesterday", "team",      "everyone", "all",      "folks",
        "agenda", "notes",  "action",    "decision", "summary",   "todo",      "next",     "q1",       "q2",
        "q3",     "q4",     "mon",       "tue",      "tues",      "wed",       "thu",      "thur",     "thurs",
        "fri",    "sat",    "sun",       "monday",   "tuesday",   "wednesday", "thursday", "friday",   "saturday",
        "sunday", "jan",    "feb",       "mar",      "apr",       "jun",       "jul",      "aug",      "sep",
        "sept",   "oct",    "nov",       "dec",      "january",   "february",  "march",    "april",    "june",
        "july",   "august", "september", "october",  "november",  "december",  "fine",     "true",     "sounds",
        "welcome"};
    return words;
}

// What the meeting's own texts tell about its words: which ones the tagger saw in a person's name,
// and which ones also occur in lower case and so are probably ordinary words. Both sets must be
// complete before a word is judged, since the last text can change the verdict on a word in the
// first.
class Lexicon {
public:
    // Each text is tagged once; names() reads the chunks again by the text's place.
    Lexicon(const std::vector<std::string_view>& texts, const NameTagger& tagger) {
        chunks_.reserve(texts.size());
        for (std::string_view text : texts) {
            addLowercaseWords(text);
            // One entry per text, even for an empty one, because names() finds the chunks by the
            // text's index.
            chunks_.push_back(tagged(text, tagger));
            for (const TaggedName& chunk : chunks_.back()) {
                if (chunk.kind != TaggedName::Kind::person) continue;
                for (std::string_view word : spaced(chunk.text)) personalNames_.insert(normalized(word));
            }
        }
    }

    static std::vector<TaggedName> tagged(std::string_view text, const NameTagger& tagger) {
        std::vector<TaggedName> chunks;
        if (text.empty()) return chunks;
        for (TaggedName chunk : tagger.tagged(text)) {
            chunk.text = std::string(Whitespace::trimmed(chunk.text));
            chunks.push_back(std::move(chunk));
        }
        return chunks;
    }

    // A name needs an upper-case start, at least two characters, no entry in notNames() and no
    // lower-case occurrence in the texts: once someone writes "will", "Will" is refused
    // everywhere. Length is counted in scalars, so a single accented capital is too short although
    // it takes two bytes.
    bool couldBeName(std::string_view word) const {
        const std::optional<char32_t> first = Utf8::firstScalar(word);
        if (!first || !CharacterProperties::isUppercase(*first)) return false;
        if (std::ranges::distance(Utf8::scalars(word)) < 2) return false;
        const std::string plain = normalized(word);
        return !notNames().contains(plain) && !lowercaseWords_.contains(plain);
    }

    bool isPersonalName(std::string_view word) const { return personalNames_.contains(normalized(word)); }

    // The names mentioned in the text at `index` of those the lexicon was built from.
    std::vector<std::string> names(std::size_t index) const {
        std::vector<std::string> found;
        for (const TaggedName& chunk : chunks_[index]) {
            std::vector<std::string_view> kept;
            for (std::string_view word : spaced(chunk.text)) {
                // Words are judged one by one, so a chunk "Thanks Maria" still yields "Maria".
                if (couldBeName(word)) kept.push_back(word);
            }
            if (kept.empty()) continue;
            // A place name counts only when the tagger saw its words as a person elsewhere.
            if (chunk.kind == TaggedName::Kind::place &&
                !std::ranges::all_of(kept, [&](std::string_view word) { return isPersonalName(word); })) {
                continue;
            }
            found.push_back(joined(kept));
        }
        return found;
    }

private:
    // Collects the words that start in lower case. A word is a run of letters and apostrophes,
    // straight or curly, so "don't" stays whole, while digits and hyphens end a word.
    void addLowercaseWords(std::string_view text) {
        std::optional<std::size_t> start;
        const auto close = [&](std::size_t end) {
            if (!start) return;
            const std::string_view word = text.substr(*start, end - *start);
            const std::optional<char32_t> first = Utf8::firstScalar(word);
            if (first && CharacterProperties::isLowercase(*first)) lowercaseWords_.insert(std::string(word));
            start.reset();
        };
        for (const Utf8::Scalar scalar : Utf8::scalars(text)) {
            if (CharacterProperties::isLetter(scalar.value) || scalar.value == U'\'' || scalar.value == U'\u2019') {
                if (!start) start = scalar.offset;
            } else {
                close(scalar.offset);
            }
        }
        // Closes a word that runs to the end of the text: in "we will", the space closes "we" at 2
        // and this call closes "will" at 7.
        close(text.size());
    }

    std::vector<std::vector<TaggedName>> chunks_;
    std::unordered_set<std::string> personalNames_;
    std::unordered_set<std::string> lowercaseWords_;
};

std::vector<std::string> introductions(std::string_view text, const Lexicon& lexicon) {
    std::vector<std::string> found;
    const auto pattern = Regex::compile(
        "(?:\\bI'm|\\bI am|\\b[Tt]his is|\\b[Mm]y name is|\\b[Ii]t's)\\s+([A-Z][a-z'\u2019-]+(?:\\s+[A-Z][a-z'\u2019-]+)?)");
    if (!pattern) return found;
    for (const Regex::Match& match : pattern->allMatches(text)) {
        const std::optional<TextRange> captured = match.group(1);
        if (!captured) continue;
        std::vector<std::string_view> words;
        for (std::string_view word : Whitespace::split(captured->of(text), Whitespace::Set::whiteSpace)) {
            if (!word.empty()) words.push_back(word);
        }
        // The second word may just be the next capitalised word: "This is Maria Thanks" gives
        // "Maria".
        if (words.size() == 2 && !lexicon.couldBeName(words[1])) words.pop_back();
        if (words.empty() || !lexicon.couldBeName(words[0])) continue;
        // At least one word must have been tagged as part of a person's name somewhere in the
        // texts; a word tagged only as a place, as in "This is Berlin", yields nothing.
        if (!std::ranges::any_of(words, [&](std::string_view word) { return lexicon.isPersonalName(word); })) continue;
        found.push_back(joined(words));
    }
    return found;
}

// The longest known full name that has `name` as one of its words; `name` itself otherwise.
std::string full(const std::string& name, const std::vector<std::string>& known) {
    // A name of several words counts as full already and is not extended.
    if (name.find(' ') != std::string::npos) return name;
    const std::string plain = normalized(name);
    const std::string* best = nullptr;
    std::ptrdiff_t bestLength = 0;
    for (const std::string& candidate : known) {
        if (candidate.find(' ') == std::string::npos) continue;
        const std::string plainCandidate = normalized(candidate);
        // The words are views into `plainCandidate`, which is therefore a named variable. Whole
        // words are compared, so "Ann" does not match "Anna Berg".
        const std::vector<std::string_view> words = spaced(plainCandidate);
        if (std::ranges::find(words, plain) == words.end()) continue;
        const std::ptrdiff_t length = std::ranges::distance(Utf8::scalars(candidate));
        // With "Maria Lopez" (11) and "Maria Lopez Garcia" (18) known, "Maria" becomes the latter.
        // On equal length the earlier entry stays, so the order of `known` matters.
        if (!best || length > bestLength) {
            best = &candidate;
            bestLength = length;
        }
    }
    return best ? *best : name;
}

struct Candidate {
    std::string name;
    std::string reason;
};

struct Counted {
    std::string name;
    std::size_t count = 0;
};

// True when a single analysis of the recording heard two or more voices, so that its label cannot
// stand for one speaker. Voices are not added up across analyses, and a recording without an
// analysis gives false.
bool coversManyVoices(const Meeting& meeting, const AudioArtifact& recording) {
    return std::ranges::any_of(meeting.speakerAnalyses, [&](const SpeakerAnalysis& analysis) {
        if (analysis.audioArtifactID != recording.id) return false;
        std::unordered_set<std::string> voices;
        for (const SpeakerTurn& turn : analysis.turns) voices.insert(turn.speakerID);
        return voices.size() >= 2;
    });
}

// The person's own speaker is offered only the attendees marked as self, and any other speaker
// only the rest; a null speaker counts as another. An attendee with neither a name nor an email is
// left out.
std::vector<Candidate> invitees(const Meeting& meeting, const SpeakerRoster::Speaker* speaker) {
    std::vector<Candidate> found;
    const bool you = speaker && speaker->isYou;
    for (const MeetingAttendee& attendee : meeting.attendees) {
        if (attendee.isSelf != you) continue;
        if (const std::optional<std::string> name = attendee.displayName()) {
            found.push_back({*name, attendee.nameIsFromEmail() ? "Invited (name read from their email address)"
                                                               : "In the calendar invite"});
        } else if (attendee.email) {
            // The first piece between at signs: an ordinary address's local part.
            const std::string_view address = *attendee.email;
            // Empty pieces are skipped, so a leading at sign does no harm, and an address without
            // one is taken whole.
            std::size_t start = 0;
            while (start <= address.size()) {
                const std::size_t at = std::min(address.find('@', start), address.size());
                if (at > start) {
                    found.push_back({std::string(address.substr(start, at - start)),
                                     "Invited (only their email address is known)"});
                    break;
                }
                start = at + 1;
            }
        }
    }
    return found;
}

}  // namespace

// Names that differ only in case share an id; suggestions() lets only the first of them through.
std::string SpeakerNameSuggestion::id() const { return CaseMapping::lowercased(name); }

// A null `speaker` is allowed: introductions are then skipped, and every name in the roster counts
// as taken. The result can be shorter than `limit`.
std::vector<SpeakerNameSuggestion> SpeakerNameSuggestions::suggestions(const SpeakerRoster::Speaker* speaker,
                                                                       const Meeting& meeting,
                                                                       const SpeakerRoster& roster,
                                                                       const std::optional<std::string>& yourName,
                                                                       std::size_t limit, const NameTagger& tagger) {
    std::unordered_set<std::string> taken;
    for (const SpeakerRoster::Speaker& named : roster.namedSpeakers()) {
        // The speaker's own current name is not taken, so it can be suggested again.
        if (!speaker || named.id != speaker->id) taken.insert(normalized(named.name));
    }
    if (yourName && (!speaker || !speaker->isYou)) taken.insert(normalized(*yourName));

    std::vector<std::string_view> texts;
    for (const TranscriptSegment& passage : meeting.transcriptSegments) texts.push_back(passage.text);
    if (meeting.transcriptSegments.empty()) std::ranges::copy(lines(meeting.transcript()), std::back_inserter(texts));
    std::ranges::copy(lines(meeting.roughNotes), std::back_inserter(texts));
    std::ranges::copy(lines(meeting.enhancedNotes), std::back_inserter(texts));
    // names() is later called with positions in `texts`, so the list must keep its order from here
    // on.
    const Lexicon lexicon(texts, tagger);

    std::vector<std::string> introduced;
    if (speaker) {
        for (const TranscriptSegment& passage : meeting.transcriptSegments) {
            const std::optional<SpeakerRoster::Attribution> attribution = roster.attribution(passage.id);
            if (!attribution) continue;
            // The likely speaker is used only when the passage has no definite one. With neither,
            // the empty optional differs from every id and the passage is skipped.
            const std::optional<std::string_view> owner =
                attribution->speakerID() ? attribution->speakerID() : attribution->likelySpeakerID();
            if (owner != speaker->id) continue;
            std::ranges::move(introductions(passage.text, lexicon), std::back_inserter(introduced));
        }
    }

    // Kept in order of first mention, with the map holding each name's position, because the sort
    // by count below settles ties by this order. Different capitalisations share one entry,
    // spelled as first seen.
    std::vector<Counted> mentions;
    std::unordered_map<std::string, std::size_t> mentionAt;
    for (std::size_t index = 0; index < texts.size(); ++index) {
        for (std::string& name : lexicon.names(index)) {
            const auto [at, fresh] = mentionAt.try_emplace(normalized(name), mentions.size());
            if (fresh) mentions.push_back({std::move(name), 0});
            ++mentions[at->second].count;
        }
    }

    std::vector<std::string> labels;
    for (const AudioArtifact& recording : meeting.audio) {
        if (recording.source == AudioArtifact::Source::system || !recording.label) continue;
        if (coversManyVoices(meeting, recording)) continue;
        const std::string_view label = Whitespace::trimmed(*recording.label);
        if (!label.empty()) labels.emplace_back(label);
    }
    const std::vector<Candidate> invited = invitees(meeting, speaker);

    // Earlier sources go first, since full() keeps the earlier of two equally long names.
    std::vector<std::string> known = introduced;
    known.insert(known.end(), labels.begin(), labels.end());
    for (const Candidate& invitee : invited) known.push_back(invitee.name);
    for (const Counted& mention : mentions) known.push_back(mention.name);

    // Mentions that expand to the same full name are added up: "Maria" 3 times and "Maria Lopez" 2
    // times become "Maria Lopez" with 5.
    std::vector<Counted> merged;
    for (const Counted& mention : mentions) {
        std::string expanded = full(mention.name, known);
        const auto same = std::ranges::find(merged, normalized(expanded),
                                            [](const Counted& entry) { return normalized(entry.name); });
        if (same != merged.end()) {
            same->count += mention.count;
        } else {
            merged.push_back({std::move(expanded), mention.count});
        }
    }
    // Must be stable, so that equal counts stay in order of mention.
    std::ranges::stable_sort(merged, std::greater<>(), &Counted::count);

    std::vector<Candidate> candidates;
    for (const std::string& name : introduced) candidates.push_back({name, "Introduced themselves in a passage"});
    for (const std::string& label : labels) candidates.push_back({label, "Imported track label"});
    candidates.insert(candidates.end(), invited.begin(), invited.end());
    for (const Counted& entry : merged) {
        candidates.push_back({entry.name, entry.count == 1
                                              ? std::string("Mentioned in this meeting")
                                              : "Mentioned " + std::to_string(entry.count) + " times in this meeting"});
    }

    std::vector<SpeakerNameSuggestion> result;
    for (const Candidate& candidate : candidates) {
        if (result.size() >= limit) break;
        // Expanded before the checks below, so that a plain "Maria" is dropped too when "Maria
        // Lopez" already belongs to another speaker.
        SpeakerNameSuggestion suggestion{full(candidate.name, known), candidate.reason};
        if (taken.contains(normalized(suggestion.name))) continue;
        const std::string plain = normalized(suggestion.name);
        // The first candidate keeps its place and reason: someone who introduced themselves and
        // was also mentioned 4 times is listed once, as introduced. Skipped candidates do not
        // count towards the limit.
        if (std::ranges::any_of(result, [&](const SpeakerNameSuggestion& earlier) { return earlier.id() == plain; }))
            continue;
        result.push_back(std::move(suggestion));
    }
    return result;
}

}  // namespace nolt
