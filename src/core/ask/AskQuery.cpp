/*
 * Turns a typed question into a topic and an intent, and measures how well a text matches the
 * topic, using fixed word lists and suffix cutting. The constructor splits the trimmed question
 * with words() and keeps the content words, unstemmed, joined by single spaces. coverage() splits
 * that topic again and stems both it and the candidate's words, so both sides must go through the
 * same stemming to match.
 */
#include "core/ask/AskQuery.h"

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <array>
#include <utility>

namespace nolt {

namespace {

struct Suffix {
    std::string_view text;
    // Counts the whole word, suffix included, so that short words stay intact: "red" has 3
    // characters and keeps its "ed".
    std::size_t minimumLength;
};

// The first fitting entry wins, so "es" must stand before "s". "boxes" becomes "box", but "uses"
// has only 4 characters, too few for "es", and becomes "use".
constexpr std::array<Suffix, 4> kSuffixes{{{"ing", 6}, {"ed", 5}, {"es", 5}, {"s", 4}}};

std::unordered_set<std::string> stemmedSet(const std::vector<std::string>& words) {
    std::unordered_set<std::string> stems;
    for (const std::string& word : words) {
        stems.insert(AskQuery::stemmed(word));
    }
    return stems;
}

}  // namespace

const std::unordered_set<std::string_view>& AskQuery::decisionWords() {
    static const std::unordered_set<std::string_view> words{
        "decide",     "decided",  "decides",   "deciding", "decision", "decisions", "agree",  "agreed",  "agreement",
        "agreements", "conclude", "concluded", "settle",   "settled",  "chose",     "chosen", "approve", "approved",
    };
    return words;
}

const std::unordered_set<std::string_view>& AskQuery::actionWords() {
    static const std::unordered_set<std::string_view> words{
        "action", "actions",  "todo",       "todos",       "task",      "tasks",   "owner",    "owners",
        "owns",   "assigned", "commitment", "commitments", "committed", "promise", "promised",
    };
    return words;
}

const std::unordered_set<std::string_view>& AskQuery::questionWords() {
    static const std::unordered_set<std::string_view> words{
        "a",     "about", "all",   "an",    "and",  "any",  "are",     "as",       "at",   "be",    "been",   "by",
        "can",   "did",   "do",    "does",  "for",  "from", "had",     "has",      "have", "how",   "i",      "in",
        "is",    "it",    "its",   "me",    "my",   "of",   "on",      "or",       "our",  "said",  "should", "so",
        "that",  "the",   "their", "there", "this", "to",   "us",      "was",      "we",   "were",  "what",   "when",
        "where", "which", "who",   "why",   "will", "with", "you",     "your",     "item", "items", "made",   "make",
        "ever",  "last",  "tell",  "show",  "find", "list", "meeting", "meetings",
    };
    return words;
}

std::vector<std::string> AskQuery::words(std::string_view text) {
    const std::string lowered = CaseMapping::lowercased(text);
    std::vector<std::string> words;
    for (const std::string_view run : CharacterProperties::alphanumericRuns(lowered)) {
        words.emplace_back(run);
    }
    return words;
}

std::string AskQuery::stemmed(std::string word) {
    for (const Suffix& suffix : kSuffixes) {
        if (word.ends_with(suffix.text) && Graphemes::count(word) >= suffix.minimumLength) {
            // The length test counts characters while the cut counts bytes, which agree for these
            // ASCII suffixes. Only one suffix goes, and the rest need not be a word: "planning"
            // gives "plann".
            word.resize(word.size() - suffix.text.size());
            return word;
        }
    }
    return word;
}

// "What did we decide about the launch budget?" gives the topic "launch budget" and the intent
// decisions, because "decide" sets the flag but stays out of the topic.
AskQuery::AskQuery(std::string_view question) : text(Whitespace::trimmed(question)) {
    const std::vector<std::string> all = words(text);
    bool decision = false;
    bool action = false;
    // Holds views into the strings of all, which must therefore stay unchanged during the loop.
    std::unordered_set<std::string_view> seen;
    for (const std::string& word : all) {
        const bool isDecision = decisionWords().contains(word);
        const bool isAction = actionWords().contains(word);
        decision = decision || isDecision;
        action = action || isAction;
        // The insert comes last, so only content words reach it; it reports false for a repeat,
        // which keeps each word in the topic once.
        if (isDecision || isAction || questionWords().contains(word) || !seen.insert(word).second) {
            continue;
        }
        if (!topic.empty()) {
            topic += ' ';
        }
        topic += word;
    }
    // Equal flags mean that neither kind was named or both were, and either way nothing is
    // narrowed down.
    intent = decision == action ? Intent::any : decision ? Intent::decisions : Intent::actions;
}

double AskQuery::coverage(std::string_view candidate) const {
    std::vector<std::string> terms;
    for (const std::string_view piece : Whitespace::split(topic, Whitespace::Set::horizontal)) {
        if (!piece.empty()) {
            terms.emplace_back(piece);
        }
    }
    // A set, so "plan" and "plans" in one topic count as a single term.
    const std::unordered_set<std::string> topicStems = stemmedSet(terms);
    if (topicStems.empty()) {
        return 1;
    }
    const std::unordered_set<std::string> textStems = stemmedSet(words(candidate));
    std::size_t covered = 0;
    for (const std::string& stem : topicStems) {
        covered += textStems.contains(stem) ? 1 : 0;
    }
    // For the topic "launch budget", the text "Budget approved" covers one stem of two and gives
    // 0.5.
    return static_cast<double>(covered) / static_cast<double>(topicStems.size());
}

}  // namespace nolt
