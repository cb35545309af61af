#include "app/store/MeetingSearch.h"

#include "app/store/MeetingSearchDocument.h"

#include "core/model/MeetingTags.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <string>

namespace nolt::MeetingSearch {
namespace {

constexpr std::size_t excerptLength = 140;
constexpr std::size_t excerptLead = 45;
constexpr std::string_view ellipsis = "…";

// The query's words: lower-cased, distinct, with their hashes for the documents' word lists.
struct QueryWords {
    std::vector<std::string> words;
    std::vector<std::uint64_t> hashes;
    std::string loweredFreeText;
    // The free text is one word: every place holding it holds the whole text too.
    bool singleWord = false;
};

QueryWords queryWords(std::string_view freeText) {
    QueryWords query;
    query.loweredFreeText = MeetingSearchDocument::lowercased(freeText);
    for (std::string_view run : CharacterProperties::alphanumericRuns(query.loweredFreeText)) query.words.emplace_back(run);
    std::sort(query.words.begin(), query.words.end());
    query.words.erase(std::unique(query.words.begin(), query.words.end()), query.words.end());
    query.hashes = MeetingSearchDocument::wordHashes(query.loweredFreeText);
    query.singleWord = query.words.size() == 1 && query.words.front() == query.loweredFreeText;
    return query;
}

// The best place of a meeting's document: the highest score, the earliest among equals. Only
// the places holding a query word are looked at.
std::optional<std::pair<std::size_t, double>> bestPlace(const MeetingSearchDocument& document, const QueryWords& query) {
    // Per place, how many query words it holds; reused between meetings, reset after each.
    thread_local std::vector<std::uint8_t> shared;
    thread_local std::vector<std::uint32_t> touched;
    shared.resize(std::max(shared.size(), document.places.size()));
    touched.clear();
    for (std::uint64_t word : query.hashes) {
        for (std::uint32_t place : document.placesWith(word)) {
            if (shared[place]++ == 0) touched.push_back(place);
        }
    }
    if (query.hashes.size() > 1) std::sort(touched.begin(), touched.end());
    std::optional<std::pair<std::size_t, double>> best;
    const double n = static_cast<double>(query.hashes.size());
    for (std::uint32_t index : touched) {
        const MeetingSearchDocument::Place& place = document.places[index];
        const bool whole = query.singleWord || place.lowered.find(query.loweredFreeText) != std::string::npos;
        const double score = place.weight * (whole ? 1.0 : 0.0) + place.weight * static_cast<double>(shared[index]) / n;
        shared[index] = 0;
        if (!best || score > best->second) best = {index, score};
    }
    return best;
}

std::optional<MeetingSearchResult> score(const Meeting& meeting, const MeetingSearchDocument& document,
                                         const QueryWords& query) {
    const std::optional<std::pair<std::size_t, double>> best = bestPlace(document, query);
    if (!best) return std::nullopt;
    const MeetingSearchDocument::Place& place = document.places[best->first];
    return MeetingSearchResult{meeting.id,
                               meeting.title,
                               place.source,
                               excerpt(MeetingSearchDocument::textAt(meeting, place.location), query.words),
                               best->second,
                               meeting.createdAt};
}

bool containsCaseless(std::string_view text, std::string_view part) {
    return TextFolding::contains(text, part, {.caseInsensitive = true, .diacriticInsensitive = false});
}

std::string filterExcerpt(const Meeting& meeting, const FolderDirectory& folders) {
    std::vector<std::string> parts;
    if (meeting.folderID) {
        if (std::optional<MeetingFolder> folder = folders.folder(*meeting.folderID)) parts.push_back("Folder: " + folder->name);
    }
    if (!meeting.tags().empty()) {
        std::string joined;
        for (const std::string& tag : meeting.tags()) joined += (joined.empty() ? "" : ", ") + tag;
        parts.push_back(std::move(joined));
    }
    std::string excerptText;
    for (const std::string& part : parts) excerptText += (excerptText.empty() ? "" : " · ") + part;
    return excerptText;
}

bool newerFirst(const MeetingSearchResult& a, const MeetingSearchResult& b) { return a.createdAt > b.createdAt; }

// The character position of the first caseless occurrence of `word` in `text`, if any.
std::optional<std::size_t> characterPosition(const std::vector<std::string_view>& characters, std::string_view word) {
    std::string lowered;
    std::vector<std::size_t> characterAt;  // the character index of each byte of `lowered`
    for (std::size_t index = 0; index < characters.size(); ++index) {
        const std::string piece = MeetingSearchDocument::lowercased(characters[index]);
        lowered += piece;
        characterAt.insert(characterAt.end(), piece.size(), index);
    }
    const std::size_t found = lowered.find(word);
    if (found == std::string::npos) return std::nullopt;
    return characterAt[found];
}

}  // namespace

std::string excerpt(std::string_view text, const std::vector<std::string>& words) {
    std::string_view trimmed = Whitespace::trimmed(text);
    const std::size_t first = trimmed.find_first_not_of("#*- ");
    trimmed = first == std::string_view::npos ? std::string_view{} : trimmed.substr(first);
    trimmed = trimmed.substr(0, trimmed.find_last_not_of("#*- ") + 1);
    // No more bytes than characters allowed: nothing to cut, and no need to count.
    if (trimmed.size() <= excerptLength) return std::string(trimmed);
    const std::vector<std::string_view> characters = Graphemes::characters(trimmed);
    const std::size_t length = characters.size();
    if (length <= excerptLength) return std::string(trimmed);

    std::vector<std::string> ascending = words;
    std::sort(ascending.begin(), ascending.end());
    std::size_t position = 0;
    for (const std::string& word : ascending) {
        if (!containsCaseless(trimmed, word)) continue;
        position = characterPosition(characters, word).value_or(0);
        break;
    }
    const std::size_t lead = position > excerptLead ? position - excerptLead : 0;
    const std::size_t start = std::min(length - excerptLength, lead);
    const std::size_t end = std::min(length, start + excerptLength);
    std::string cut;
    if (start > 0) cut += ellipsis;
    for (std::size_t index = start; index < end; ++index) cut += characters[index];
    if (start + excerptLength < length) cut += ellipsis;
    return cut;
}

std::optional<std::vector<const Meeting*>> filtered(const std::vector<const Meeting*>& meetings,
                                                    const SearchQuery& query, const FolderDirectory& folders) {
    std::optional<UUID> folderID;
    if (query.folder) {
        std::optional<MeetingFolder> folder = folders.folder(std::string_view(*query.folder));
        if (!folder) return std::nullopt;
        folderID = folder->id;
    }
    std::vector<const Meeting*> kept;
    for (const Meeting* meeting : meetings) {
        if (folderID && meeting->folderID.optional() != folderID) continue;
        const bool tagged = std::all_of(query.tags.begin(), query.tags.end(), [&](const std::string& tag) {
            return MeetingTags::matches(meeting->tags(), tag);
        });
        if (tagged) kept.push_back(meeting);
    }
    return kept;
}

std::vector<MeetingSearchResult> results(const std::vector<const Meeting*>& meetings, std::string_view typed,
                                         const FolderDirectory& folders, MeetingSearchCache* cache) {
    const SearchQuery query = SearchQuery::parse(typed);
    const std::optional<std::vector<const Meeting*>> kept = filtered(meetings, query, folders);
    if (!kept) return {};
    const std::string_view freeText = Whitespace::trimmed(query.text);
    const QueryWords words = queryWords(freeText);
    std::vector<MeetingSearchResult> found;
    if (!freeText.empty() && !words.words.empty()) {
        for (const Meeting* meeting : *kept) {
            std::optional<MeetingSearchResult> result;
            if (cache) {
                result = score(*meeting, cache->document(*meeting), words);
            } else {
                result = score(*meeting, MeetingSearchDocument::of(*meeting), words);
            }
            if (result) found.push_back(std::move(*result));
        }
        std::stable_sort(found.begin(), found.end(), [](const MeetingSearchResult& a, const MeetingSearchResult& b) {
            if (a.score != b.score) return a.score > b.score;
            return newerFirst(a, b);
        });
        return found;
    }
    if (!query.hasFilters()) return {};
    for (const Meeting* meeting : *kept) {
        const bool inFolder = query.folder && meeting->folderID && folders.folder(*meeting->folderID);
        found.push_back({meeting->id, meeting->title, inFolder ? "Folder" : "Tags", filterExcerpt(*meeting, folders), 0,
                         meeting->createdAt});
    }
    std::stable_sort(found.begin(), found.end(), newerFirst);
    return found;
}

std::vector<MeetingSearchResult> results(const MeetingList& meetings, std::string_view query,
                                         const FolderDirectory& folders) {
    std::vector<const Meeting*> pointers;
    pointers.reserve(meetings.size());
    for (const Meeting& meeting : meetings) pointers.push_back(&meeting);
    return results(pointers, query, folders, nullptr);
}

}  // namespace nolt::MeetingSearch
