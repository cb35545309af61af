// The passage list of the transcript column: the passages found for the find text (every one,
// on the meeting clock, while it is blank; the best matches first otherwise), narrowed to the
// speaker the filter names (its confirmed passages, and the uncertain ones it is likely to be;
// a filter naming no speaker of the roster is ignored), each as its row, with the recording's
// pause markers above the passage they precede while the find text is exactly empty. While a
// filter is in force, "Showing <name>" with "Show all"; when nothing is listed, the placeholder
// of a search without results.
//
// A plain value; of() is pure. Any thread.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/PassageRow.h"
#include "core/transcript/TranscriptHit.h"

namespace nolt {

struct PassageList {
    static constexpr std::string_view findPlaceholder = "Find a phrase or claim";

    // Under the placeholder of a find that leaves no passage.
    static constexpr std::string_view noResultsHint = "Check the spelling or try a new search.";

    std::vector<PassageRow> rows;
    // The hits the rows were made of, whose texts they show: held while the list is.
    std::shared_ptr<const std::vector<TranscriptHit>> hits;
    // "Showing <name>" while a filter is in force.
    std::optional<std::string> filter;
    // When no passage is listed: "No results for “<find text>”", or "No results" with nothing
    // searched (a speaker filter left none).
    std::optional<std::string> noResults;

    static PassageList of(std::shared_ptr<const std::vector<TranscriptHit>> hits, const PassageRow::Context& context,
                          std::string_view query, const std::optional<std::string>& speakerFilter);

    // The hit is the filtered speaker's: confirmed for it, or uncertain and likely it.
    static bool isSpeakers(const SpeakerRoster& roster, const UUID& passageID, std::string_view speakerID);

    // Lists are alike when they show alike, whichever hits they hold.
    bool operator==(const PassageList& other) const {
        return rows == other.rows && filter == other.filter && noResults == other.noResults;
    }
};

}  // namespace nolt
