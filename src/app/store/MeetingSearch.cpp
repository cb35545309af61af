#include "app/store/MeetingSearch.h"

#include "core/text/OutsideText.h"

#include "app/store/MeetingSearchDocument.h"

#include "core/base/ByteFinder.h"
#include "core/model/MeetingTags.h"
#include "core/speakers/MeetingSpeakers.h"
#include "core/transcript/TranscriptLineHeads.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stop_token>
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
    // The words a place must hold whole to hold the whole text (MeetingSearchDocument::innerWordHashes).
    std::vector<std::uint64_t> innerHashes;
    // The free text is one word: every place holding it holds the whole text too.
    bool singleWord = false;
};

QueryWords queryWords(std::string_view freeText) {
    QueryWords query;
    query.loweredFreeText = MeetingSearchDocument::lowercased(freeText);
    for (std::string_view run : CharacterProperties::alphanumericRuns(query.loweredFreeText))
        query.words.emplace_back(run);
    std::sort(query.words.begin(), query.words.end());
    query.words.erase(std::unique(query.words.begin(), query.words.end()), query.words.end());
    query.hashes = MeetingSearchDocument::wordHashes(query.loweredFreeText);
    query.innerHashes = MeetingSearchDocument::innerWordHashes(query.loweredFreeText);
    // Counted per place in a byte, as the words are: so many are only searched for as text.
    if (query.innerHashes.size() > std::numeric_limits<std::uint8_t>::max()) query.innerHashes.clear();
    query.singleWord = query.words.size() == 1 && query.words.front() == query.loweredFreeText;
    return query;
}

// Places searched ahead of the one looked at: their texts, spread over the meeting, are read from
// memory meanwhile.
constexpr std::size_t placesAhead = 8;

// The best place of `meeting` by its document: the highest score, the earliest among equals.
// Only the places holding a query word are looked at.
std::optional<std::pair<std::size_t, double>> bestPlace(const Meeting& meeting, const MeetingSearchDocument& document,
                                                        const QueryWords& query, const ByteFinder& phrase) {
    // One word that is the whole text: every place holding it scores twice its weight, so the
    // heaviest of them is the best.
    if (query.singleWord && query.hashes.size() == 1) {
        const std::optional<std::uint32_t> heaviest = document.heaviestWith(query.hashes.front());
        if (!heaviest) return std::nullopt;
        const double weight = document.weight(*heaviest);
        return std::pair<std::size_t, double>{*heaviest, weight * 1.0 + weight * 1.0 / 1.0};
    }
    // Per place, how many query words it holds and how many of the words it must hold whole to
    // hold the whole text; reused between meetings, reset after each.
    thread_local std::vector<std::uint8_t> shared;
    thread_local std::vector<std::uint8_t> inner;
    thread_local std::vector<std::uint32_t> touched;
    thread_local std::vector<std::uint32_t> open;
    shared.resize(std::max(shared.size(), document.places.size()));
    inner.resize(std::max(inner.size(), document.places.size()));
    touched.clear();
    // Each word's places looked up before any is walked, so that reading them from memory
    // overlaps; so do the reads of the weights and text ranges of the places as they are met.
    thread_local std::vector<CompactNumbers::Run> wordPlaces;
    wordPlaces.clear();
    for (std::uint64_t word : query.hashes) {
        wordPlaces.push_back(document.placesWith(word));
        if (!wordPlaces.back().empty()) __builtin_prefetch(wordPlaces.back().data());
    }
    for (const CompactNumbers::Run& places : wordPlaces) {
        places.forEach([&](std::uint32_t place) {
            if (shared[place]++ == 0) {
                touched.push_back(place);
                __builtin_prefetch(&document.halfWeights[place]);
            }
        });
    }
    // With an inner word no place holds, no place holds the whole text.
    bool wholePossible = true;
    for (std::uint64_t word : query.innerHashes) {
        const CompactNumbers::Run places = document.placesWith(word);
        wholePossible = wholePossible && !places.empty();
        places.forEach([&](std::uint32_t place) { ++inner[place]; });
    }
    const auto mayHoldWhole = [&](std::uint32_t index) {
        return wholePossible && inner[index] == query.innerHashes.size();
    };
    std::optional<std::pair<std::size_t, double>> best;
    const double n = static_cast<double>(query.hashes.size());
    const auto partialScore = [&](std::uint32_t index) {
        return document.weight(index) * static_cast<double>(shared[index]) / n;
    };
    // A place scores its share of the words, and its weight again when it holds the whole text.
    // The best place scores at least the highest share, so a place that cannot reach it, or
    // cannot pass the best place so far, is never searched for the whole text. The places come
    // in no particular order (with several words), so equals go to the earlier place by index.
    const auto beats = [&](double score, std::uint32_t index) {
        return !best || score > best->second || (score == best->second && index < best->first);
    };
    double floor = 0;
    for (std::uint32_t index : touched) floor = std::max(floor, partialScore(index));
    open.clear();
    for (std::uint32_t index : touched) {
        if (document.weight(index) * 1.0 + partialScore(index) >= floor) open.push_back(index);
    }
    for (std::size_t at = 0; at < open.size(); ++at) {
        if (at + placesAhead < open.size() && mayHoldWhole(open[at + placesAhead])) {
            const std::string_view ahead = document.textOf(meeting, open[at + placesAhead]);
            __builtin_prefetch(ahead.data());
            // Its next line too, when the text goes on there.
            if (ahead.size() > 64) __builtin_prefetch(ahead.data() + 64);
        }
        const std::uint32_t index = open[at];
        const double partial = partialScore(index);
        const double most = document.weight(index) * 1.0 + partial;
        if (!beats(most, index)) continue;
        const bool whole = query.singleWord || (mayHoldWhole(index) && document.holdsPhrase(meeting, index, phrase));
        const double score = whole ? most : partial;
        if (beats(score, index)) best = {index, score};
    }
    for (std::uint32_t index : touched) {
        shared[index] = 0;
        inner[index] = 0;
    }
    return best;
}

// A meeting found, before its result (and excerpt) is made.
struct Found {
    const Meeting* meeting = nullptr;
    // The best place; none for a listing by filters alone.
    std::string source;
    MeetingSearchDocument::Location location;
    double score = 0;
    Timestamp createdAt;  // the meeting's, kept here so that sorting reads no meeting
};

// The meetings the query finds, in the order of their results.
struct Ranking {
    std::vector<Found> found;
    QueryWords words;
    bool byFilters = false;
    bool byFolder = false;  // with byFilters: the query names a folder
    // The search was stopped before it ended: what it found is incomplete.
    bool stopped = false;
};

bool containsCaseless(std::string_view text, std::string_view part) {
    return TextFolding::contains(text, part, {.caseInsensitive = true, .diacriticInsensitive = false});
}

std::string filterExcerpt(const Meeting& meeting, const FolderDirectory& folders) {
    std::vector<std::string> parts;
    if (meeting.folderID) {
        if (std::optional<MeetingFolder> folder = folders.folder(*meeting.folderID))
            parts.push_back("Folder: " + OutsideText::isolated(folder->name));
    }
    if (!meeting.tags().empty()) {
        std::string joined;
        for (const std::string& tag : meeting.tags())
            joined += (joined.empty() ? "" : ", ") + OutsideText::isolated(tag);
        parts.push_back(std::move(joined));
    }
    std::string excerptText;
    for (const std::string& part : parts) excerptText += (excerptText.empty() ? "" : " · ") + part;
    return excerptText;
}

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

namespace {

// `withDocument(meeting, use)` calls use(document) with the prepared document of `meeting`; it is
// asked for the meetings the query's filters keep, in their given order. A stop requested
// through `stop` ends the scoring at the next meeting.
template <class WithDocument>
Ranking ranking(const std::vector<const Meeting*>& meetings, std::string_view typed, const FolderDirectory& folders,
                WithDocument&& withDocument, const std::stop_token& stop = {}) {
    Ranking ranked;
    const SearchQuery query = SearchQuery::parse(typed);
    const std::optional<std::vector<const Meeting*>> kept = filtered(meetings, query, folders);
    if (!kept) return ranked;
    const std::string_view freeText = Whitespace::trimmed(query.text);
    ranked.words = queryWords(freeText);
    if (!freeText.empty() && !ranked.words.words.empty()) {
        const ByteFinder phrase(ranked.words.loweredFreeText);
        for (const Meeting* meeting : *kept) {
            if (stop.stop_requested()) {
                ranked.stopped = true;
                return ranked;
            }
            withDocument(*meeting, [&](const MeetingSearchDocument& document) {
                if (const std::optional<std::pair<std::size_t, double>> best =
                        bestPlace(*meeting, document, ranked.words, phrase)) {
                    const MeetingSearchDocument::Place& place = document.places[best->first];
                    ranked.found.push_back({meeting, std::string(document.sourceOf(place)), place.location(),
                                            best->second, meeting->createdAt});
                }
            });
        }
        std::stable_sort(ranked.found.begin(), ranked.found.end(), [](const Found& a, const Found& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.createdAt > b.createdAt;
        });
        return ranked;
    }
    if (!query.hasFilters()) return ranked;
    ranked.byFilters = true;
    ranked.byFolder = query.folder.has_value();
    for (const Meeting* meeting : *kept) ranked.found.push_back({meeting, {}, {}, 0, meeting->createdAt});
    std::stable_sort(ranked.found.begin(), ranked.found.end(),
                     [](const Found& a, const Found& b) { return a.createdAt > b.createdAt; });
    return ranked;
}

Ranking ranking(const std::vector<const Meeting*>& meetings, std::string_view typed, const FolderDirectory& folders,
                MeetingSearchCache* cache) {
    return ranking(meetings, typed, folders, [cache](const Meeting& meeting, const auto& use) {
        if (cache) {
            use(cache->document(meeting));
        } else {
            use(MeetingSearchDocument::of(meeting));
        }
    });
}

// The text a result's excerpt is cut from: a transcript line with its head naming the side as
// the detail does, so that the cut and the match are placed in the text as read.
std::string shownText(const Meeting& meeting, const MeetingSearchDocument::Location& where,
                      std::optional<std::string_view> yourName) {
    const std::string_view text = MeetingSearchDocument::textAt(meeting, where);
    if (where.field != MeetingSearchDocument::Location::Field::transcript) return std::string(text);
    return TranscriptLineHeads::named(text, MeetingSpeakers::sides(meeting, yourName));
}

// Where a result was found: a passage by the side that spoke it, named as the transcript names
// it ("You", "Them" or the side's given name); any other place by its label.
std::string placeName(const Meeting& meeting, Found& found, std::optional<std::string_view> yourName) {
    const MeetingSearchDocument::Location& where = found.location;
    if (where.field != MeetingSearchDocument::Location::Field::passage ||
        where.element >= meeting.transcriptSegments.size()) {
        return std::move(found.source);
    }
    return MeetingSpeakers::trackName(meeting, meeting.transcriptSegments[where.element].source, yourName);
}

std::vector<MeetingSearchResult> resultsOf(Ranking& ranked, const FolderDirectory& folders,
                                           std::optional<std::string_view> yourName) {
    std::vector<MeetingSearchResult> found;
    found.reserve(ranked.found.size());
    for (Found& each : ranked.found) {
        const Meeting& meeting = *each.meeting;
        if (ranked.byFilters) {
            const bool inFolder = ranked.byFolder && meeting.folderID && folders.folder(*meeting.folderID);
            found.push_back({meeting.id, meeting.title, inFolder ? "Folder" : "Tags", filterExcerpt(meeting, folders),
                             0, meeting.createdAt});
        } else {
            found.push_back({meeting.id, meeting.title, placeName(meeting, each, yourName),
                             excerpt(shownText(meeting, each.location, yourName), ranked.words.words), each.score,
                             meeting.createdAt, each.location.field});
        }
    }
    return found;
}

// The ranking of a snapshot made on the main thread; none when `stop` ended it early.
std::optional<Ranking> ranking(const MeetingSearchSnapshot& snapshot, std::string_view typed,
                               const std::stop_token& stop) {
    std::vector<const Meeting*> meetings;
    meetings.reserve(snapshot.items.size());
    for (const MeetingSearchSnapshot::Item& item : snapshot.items) meetings.push_back(item.meeting.get());
    // The filters keep the meetings in their order: the item of each is found walking forward.
    std::size_t at = 0;
    Ranking ranked = ranking(
        meetings, typed, snapshot.folders,
        [&](const Meeting& meeting, const auto& use) {
            while (snapshot.items[at].meeting.get() != &meeting) ++at;
            const std::shared_ptr<const MeetingSearchDocument>& document = snapshot.items[at].document;
            if (document && document->describes(meeting)) {
                use(*document);
            } else {
                use(MeetingSearchDocument::of(meeting));
            }
        },
        stop);
    if (ranked.stopped || stop.stop_requested()) return std::nullopt;
    return ranked;
}

std::vector<UUID> idsOf(const Ranking& ranked) {
    std::vector<UUID> ids;
    ids.reserve(ranked.found.size());
    for (const Found& each : ranked.found) ids.push_back(each.meeting->id);
    return ids;
}

}  // namespace

std::vector<MeetingSearchResult> results(const std::vector<const Meeting*>& meetings, std::string_view typed,
                                         const FolderDirectory& folders, MeetingSearchCache* cache,
                                         std::optional<std::string_view> yourName) {
    Ranking ranked = ranking(meetings, typed, folders, cache);
    return resultsOf(ranked, folders, yourName);
}

std::optional<std::vector<MeetingSearchResult>> results(const MeetingSearchSnapshot& snapshot, std::string_view typed,
                                                        const std::stop_token& stop) {
    std::optional<Ranking> ranked = ranking(snapshot, typed, stop);
    if (!ranked) return std::nullopt;
    return resultsOf(*ranked, snapshot.folders, snapshot.yourName);
}

std::vector<UUID> rankedIDs(const std::vector<const Meeting*>& meetings, std::string_view typed,
                            const FolderDirectory& folders, MeetingSearchCache* cache) {
    return idsOf(ranking(meetings, typed, folders, cache));
}

std::optional<std::vector<UUID>> rankedIDs(const MeetingSearchSnapshot& snapshot, std::string_view typed,
                                           const std::stop_token& stop) {
    const std::optional<Ranking> ranked = ranking(snapshot, typed, stop);
    if (!ranked) return std::nullopt;
    return idsOf(*ranked);
}

std::vector<MeetingSearchResult> results(const MeetingList& meetings, std::string_view query,
                                         const FolderDirectory& folders, std::optional<std::string_view> yourName) {
    std::vector<const Meeting*> pointers;
    pointers.reserve(meetings.size());
    for (const Meeting& meeting : meetings) pointers.push_back(&meeting);
    return results(pointers, query, folders, nullptr, yourName);
}

}  // namespace nolt::MeetingSearch
