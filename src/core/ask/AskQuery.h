// A library question as the ask feature reads it without any model: the question as typed
// (trimmed), its topic (the content words left when question words and the words that name
// decisions or actions are taken out) and its intent (decisions, actions or anything). Searches
// use the topic, statement lists the intent, and the ranking measures how much of the topic a
// text covers (`coverage`).
//
// Words are the lower-cased text split at every character that is not a letter, mark or digit
// of any script. A plain value: make and read on any thread; the word sets are built once,
// safely, on first use.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace nolt {

struct AskQuery {
    enum class Intent { decisions, actions, any };

    std::string text;
    std::string topic;
    Intent intent = Intent::any;

    // Never fails; any text, the empty one included, gives a query.
    explicit AskQuery(std::string_view question);

    // The share (0 to 1) of the topic's stemmed terms found among the stemmed words of `text`;
    // 1 when the topic has no terms. Letter case does not matter.
    double coverage(std::string_view text) const;

    // The fixed English word lists, compared with whole lower-case words.
    static const std::unordered_set<std::string_view>& decisionWords();
    static const std::unordered_set<std::string_view>& actionWords();
    static const std::unordered_set<std::string_view>& questionWords();

    // The lower-cased words of a text, in order.
    static std::vector<std::string> words(std::string_view text);
    // A word without its first fitting suffix of "ing" (6 characters or more), "ed" (5), "es"
    // (5) or "s" (4); unchanged when none fits.
    static std::string stemmed(std::string word);

    bool operator==(const AskQuery&) const = default;
};

}  // namespace nolt
