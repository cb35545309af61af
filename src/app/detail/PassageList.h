// The passage list of the transcript column: the passages found for the find text (every one,
// on the meeting clock, while it is blank; the best matches first otherwise), narrowed to the
// speaker the filter names (its confirmed passages, and the uncertain ones it is likely to be;
// a filter naming no speaker of the roster is ignored), each as its row, with the recording's
// pause markers above the passage they precede while the find text is exactly empty. While a
// filter is in force, "Showing <name>" with "Show all"; when nothing is listed, the placeholder
// of a search without results.
//
// The list holds its hits and what its rows are made of, not the rows: a row is made when a
// view reads it (row()), so a meeting of hundreds of thousands of passages costs its hits and
// the rows on screen.
//
// A plain value; of() and every reader are pure. Any thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/detail/PassageRow.h"
#include "core/transcript/RecordingPause.h"
#include "core/transcript/TranscriptHit.h"

namespace nolt {

struct PassageList {
    static constexpr std::string_view findPlaceholder = "Find a phrase or claim";

    // Under the placeholder of a find that leaves no passage.
    static constexpr std::string_view noResultsHint = "Check the spelling or try a new search.";

    // "Showing <name>" while a filter is in force.
    std::optional<std::string> filter;
    // When no passage is listed: "No results for “<find text>”", or "No results" with nothing
    // searched (a speaker filter left none).
    std::optional<std::string> noResults;

    static PassageList of(std::shared_ptr<const std::vector<TranscriptHit>> hits, PassageRow::Context context,
                          std::string_view query, const std::optional<std::string>& speakerFilter);

    // The hit is the filtered speaker's: confirmed for it, or uncertain and likely it.
    static bool isSpeakers(const SpeakerRoster& roster, const UUID& passageID, std::string_view speakerID);

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // The listed passage at `index` (below size()), and its row, made now; the row shows the
    // hit's text, so it must not outlive the list.
    const TranscriptHit& hit(std::size_t index) const;
    PassageRow row(std::size_t index) const;
    // The hits the rows are made of, whose texts they show: held while the list is.
    const std::shared_ptr<const std::vector<TranscriptHit>>& hits() const { return hits_; }

    // Whether row `index` shows as `other`'s row `otherIndex`. Without making either row where
    // the two lists differ at most in the passage that plays or is focused.
    bool sameRow(std::size_t index, const PassageList& other, std::size_t otherIndex) const;

    // Lists are alike when they show alike, whichever hits they hold.
    bool operator==(const PassageList& other) const;

private:
    // Every row but its playing and focus marks reads the same in both lists.
    bool rowsReadAlike(const PassageList& other) const;
    // The meeting clock of the passage listed above `index`; minus infinity for the first.
    double previousSeconds(std::size_t index) const;

    std::shared_ptr<const std::vector<TranscriptHit>> hits_;
    PassageRow::Context context_;
    // While a speaker filter leaves passages out: the places among the hits of those listed.
    std::optional<std::vector<std::uint32_t>> listed_;
    // The recording's pauses, while nothing is searched.
    std::vector<RecordingPause> pauses_;
    bool interview_ = false;
};

}  // namespace nolt
