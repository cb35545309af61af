// Finds the passages of one meeting that match a short text, scores them and returns them with
// their meeting times. In memory, without an index, stemming or fuzzy matching: a passage
// scores the share of the query's words (stop words aside) that it holds as whole words, plus
// 0.5 when it holds the whole query as it stands, letter case aside. An empty query lists every
// passage in meeting-clock order.
//
// Pure functions; any thread. Callers that search while a person types keep the last result
// while the meeting and the query are unchanged.
#pragma once

#include "core/transcript/TranscriptHit.h"

#include <array>
#include <string_view>
#include <vector>

namespace nolt {

class Meeting;

namespace TranscriptSearch {

// Lower-case words that never count as search terms.
inline constexpr std::array<std::string_view, 19> stopWords = {"a",  "an",  "and", "at",   "by",  "for", "from",
                                                               "in", "is",  "it",  "of",   "on",  "or",  "the",
                                                               "to", "was", "we",  "will", "with"};

// The matching passages, best first (then earlier, then in stored order); for a query of only
// white space every passage with score 0 in meeting-clock order. The hits point into `meeting`.
std::vector<TranscriptHit> hits(const Meeting& meeting, std::string_view query);
std::vector<TranscriptHit> hits(const Meeting&& meeting, std::string_view query) = delete;

}  // namespace TranscriptSearch
}  // namespace nolt
