// Ranks meetings for a search-field query in memory: every place of a meeting (title, tags,
// notes, materials, passages, transcript lines) that shares whole words with the query is
// scored by its weight, the best place per meeting wins, and the results come best first,
// newer first among equals. A query of only "tag:" and "folder:" filters lists the filtered
// meetings instead. The library search service calls it on the meetings the index names.
//
// Pure functions; any thread. Texts are compared case-insensitively without a locale, so
// results do not change with the machine's language settings.
#pragma once

#include "app/store/MeetingSearchCache.h"
#include "app/store/MeetingSearchResult.h"
#include "app/store/MeetingSearchSnapshot.h"
#include "core/model/MeetingList.h"
#include "core/model/Meeting.h"
#include "core/storage/FolderDirectory.h"
#include "core/storage/SearchQuery.h"

#include <optional>
#include <stop_token>
#include <string_view>
#include <vector>

namespace nolt::MeetingSearch {

// The results for the typed query, best first. An excerpt of a transcript line names its side
// as the detail does: "You" (or `yourName`), "Them" or the name given to the side.
std::vector<MeetingSearchResult> results(const MeetingList& meetings, std::string_view query,
                                         const FolderDirectory& folders,
                                         std::optional<std::string_view> yourName = std::nullopt);
// The same over meetings given by pointer (the service's narrowed list, without copies), with
// their prepared documents kept in `cache` when one is given.
std::vector<MeetingSearchResult> results(const std::vector<const Meeting*>& meetings, std::string_view query,
                                         const FolderDirectory& folders, MeetingSearchCache* cache,
                                         std::optional<std::string_view> yourName = std::nullopt);
// The same over a snapshot made on the main thread, for scoring elsewhere; a meeting whose
// document is missing or no longer describes it is prepared for this search only. None when a
// stop was requested through `stop` before the results were whole (a newer query came).
std::optional<std::vector<MeetingSearchResult>> results(const MeetingSearchSnapshot& snapshot, std::string_view query,
                                                        const std::stop_token& stop = {});
// The identifiers of those results, in their order, without making the results: for callers
// that list meetings by name (the desktop's search), no excerpt is cut.
std::vector<UUID> rankedIDs(const std::vector<const Meeting*>& meetings, std::string_view query,
                            const FolderDirectory& folders, MeetingSearchCache* cache);
// The same over a snapshot, made on the main thread and scored elsewhere; none once a stop was requested.
std::optional<std::vector<UUID>> rankedIDs(const MeetingSearchSnapshot& snapshot, std::string_view query,
                                           const std::stop_token& stop = {});

// The meetings in the query's folder that carry all its tags, in the given order; none when
// the query names a folder that does not exist.
std::optional<std::vector<const Meeting*>> filtered(const std::vector<const Meeting*>& meetings,
                                                    const SearchQuery& query, const FolderDirectory& folders);

// The excerpt of `text` around the first of `words` (ascending) that it contains.
std::string excerpt(std::string_view text, const std::vector<std::string>& words);

}  // namespace nolt::MeetingSearch
