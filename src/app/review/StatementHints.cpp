/*
 * Builds the two hint sentences from lists of phrases, which a shared helper quotes and cuts to a
 * length set by each hint.
 */
#include "app/review/StatementHints.h"

#include <cstddef>

namespace nolt::StatementHints {

namespace {

// The first `limit` entries, each between curly quotes, joined by ", ".
std::string quotedList(const std::vector<std::string>& entries, std::size_t limit) {
    std::string joined;
    for (std::size_t i = 0; i < entries.size() && i < limit; ++i) {
        // Testing joined instead of i works because even an empty entry adds its quote marks. With
        // limit 2, the entries a, b, c give “a”, “b”, and c is dropped without a mark.
        if (!joined.empty()) joined += ", ";
        joined += "“" + entries[i] + "”";
    }
    return joined;
}

}  // namespace

std::string quoteNotFound(const std::vector<std::string>& quotes) {
    return "Quote not found in the transcript (" + quotedList(quotes, 2) +
           "). It may be a paraphrase. Play the audio and correct the wording before quoting it.";
}

std::string hedge(const std::vector<std::string>& words) {
    return "The audio sounds less certain (" + quotedList(words, 3) + "). Check the statement keeps that uncertainty.";
}

}  // namespace nolt::StatementHints
