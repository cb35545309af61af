// The library list of the sidebar: the meetings that the folder and tag filters let through
// (sidebarMeetings, in the store's order), the rows it shows (those meetings, or the search
// results among them while the search field holds text), the line under an empty list, the
// "No matching meetings" note, the row that carries the search over to the ask window, and the
// "Library tools" menu. Row texts are made by a LibraryRowTexts, which keeps the date
// formatters of the person's locale and the rows of the meetings it listed last: the store's
// meetings are shared and never changed in place, so after one meeting changes only its row is
// made again (a library holds thousands). Thousands of rows made at once (a library's first
// listing) are shared out over threads of their own, each with copies of the formatters, and
// the call returns once all are made.
//
// Pure functions over the store and the window state; the main thread (as theirs).
#pragma once

#include <array>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/audioimport/ImportStart.h"
#include "app/library/MainWindowState.h"
#include "app/store/LibrarySearchService.h"
#include "core/model/MeetingList.h"
#include "app/store/MeetingStore.h"
#include "core/text/DateFormatter.h"

namespace nolt {

// One row of the library list: a meeting, or a search result.
struct LibraryRow {
    enum class Kind { meeting, result };
    // How the phase label is coloured.
    enum class Tone { secondary, attention, recording };

    UUID id;
    Kind kind = Kind::meeting;
    // The display title.
    std::string title;
    // A meeting: the date, the phase label and its tone, the tags joined by ", ".
    std::string date;
    std::string phase;
    Tone tone = Tone::secondary;
    std::string tags;
    // A result: where it matched (upper case) and the excerpt.
    std::string source;
    std::string excerpt;

    bool operator==(const LibraryRow&) const = default;
};

// One item of the "Library tools" menu.
struct LibraryToolItem {
    enum class Action {
        importRecordings,
        importBundle,
        importGranola,
        reviewedFollowUps,
        projectHistory,
        recordingRecovery
    };
    Action action;
    std::string title;
    bool enabled = true;
    // A divider goes before this item.
    bool dividerBefore = false;
    bool operator==(const LibraryToolItem&) const = default;
};

class LibraryRowTexts {
public:
    // Dates in `locale` and `zone`; the person's by default.
    LibraryRowTexts();
    LibraryRowTexts(std::string_view locale, const TimeZone& zone);

    LibraryRow meetingRow(const Meeting& meeting) const;
    // The rows of `meetings`, in order; the rows of meeting objects it listed last time are
    // taken from then.
    std::vector<LibraryRow> meetingRows(const MeetingList& meetings);
    LibraryRow resultRow(const MeetingSearchResult& result);
    // A recorder meeting: its start with month, day, hour and minute; any other: its creation day.
    std::string date(const Meeting& meeting) const;

private:
    // What a row's texts are made with. Not safe for concurrent use: each thread that makes
    // rows makes them with its own copy.
    struct Formatters {
        DateFormatter day;
        DateFormatter moment;
        std::string locale;
        TimeZone zone;

        std::string date(const Meeting& meeting) const;
        LibraryRow meetingRow(const Meeting& meeting) const;

        // The local day (year, month, day) whose text `day` made last, and that text.
        mutable std::optional<std::array<int, 3>> lastDay;
        mutable std::string lastDayText;
    };

    // The rows of `entries` at the positions `fresh` names, into `rows`.
    void makeRows(const std::vector<MeetingList::Entry>& entries, std::span<const std::size_t> fresh,
                  std::vector<LibraryRow>& rows) const;

    Formatters formatters_;
    // The rows made last, by meeting object; each holds its meeting so that no other meeting
    // can take its address.
    struct Remembered {
        MeetingList::Entry meeting;
        LibraryRow row;
    };
    std::unordered_map<const Meeting*, Remembered> remembered_;
    // Each result source upper-cased once: a search of thousands of results has a few sources.
    std::unordered_map<std::string, std::string> upperSources_;
};

namespace LibraryList {

// The meetings of the folder filter that carry every chosen tag, in the store's order.
MeetingList sidebarMeetings(const MeetingStore& store, const MainWindowState& state);

// What a meeting's row says while the question about its failed note writer is open: its
// stored state still reads as being processed, but nothing is written meanwhile.
inline constexpr std::string_view questionPhase = "Notes weren't written";

// What a meeting's row says while its import, arrived on its own, waits to be opened: where it
// came from ("New from watched folder", "New from recorder").
std::string_view arrivalPhase(ImportLedger::Via via);

// The rows the list shows now; a meeting whose last write failed is marked "Not saved" in its
// phase, the meeting of an open writer question (`questionID`) questionPhase, and an arrival not
// opened yet (`arrivals`) its arrivalPhase.
std::vector<LibraryRow> rows(const MeetingStore& store, const MainWindowState& state, LibrarySearchService& search,
                             LibraryRowTexts& texts, const std::optional<UUID>& questionID,
                             const ImportArrivals& arrivals = {});
// The same without scoring on this thread: while the search field holds text the results are
// the search service's remembered answer, and when it has none for this text the search is
// asked for it and nothing is returned (the list keeps what it shows until the answer comes).
std::optional<std::vector<LibraryRow>> rowsWithoutScoring(const MeetingStore& store, const MainWindowState& state,
                                                          LibrarySearchService& search, LibraryRowTexts& texts,
                                                          const std::optional<UUID>& questionID,
                                                          const ImportArrivals& arrivals = {});

// What the list says while the library is still being read, whatever it shows meanwhile.
inline constexpr std::string_view loadingText = "Loading meetings…";

// The line under the list: loadingText while the library is read; once it is, under a filtered
// list that shows nothing, "No meetings with these tags", "No meetings in this folder"; none
// when rows show, a search runs or the library is empty.
std::optional<std::string> emptyText(const MeetingStore& store, const MainWindowState& state, std::size_t rowCount);
// "No matching meetings" shows: a search text and no result.
bool noMatches(const MainWindowState& state, std::size_t rowCount);
// "Ask your meetings about “<search>”", shown while the search holds more than spaces and tabs.
std::optional<std::string> askTitle(const MainWindowState& state);

std::vector<LibraryToolItem> toolItems(bool actionBlocked);

inline constexpr std::string_view searchPrompt = "Search meetings and notes";

}  // namespace LibraryList

}  // namespace nolt
