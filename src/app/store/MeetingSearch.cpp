#include "app/store/MeetingSearch.h"

#include "core/model/MeetingTags.h"
#include "core/text/CaseMapping.h"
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

bool isASCII(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Lower-casing runs on every candidate text, so ASCII (most of them) skips ICU.
std::string lowercased(std::string_view text) {
    if (!isASCII(text)) return CaseMapping::lowercased(text);
    std::string lowered(text);
    for (char& c : lowered) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return lowered;
}

// The distinct words of a lower-cased text, sorted.
std::vector<std::string> wordsOfLowered(std::string_view lowered) {
    std::vector<std::string> words;
    for (std::string_view run : CharacterProperties::alphanumericRuns(lowered)) words.emplace_back(run);
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> kept;
    for (std::string_view piece : Whitespace::split(text, Whitespace::Set::newline)) {
        std::string_view line = Whitespace::trimmed(piece);
        if (!line.empty()) kept.push_back(line);
    }
    return kept;
}

bool containsCaseless(std::string_view text, std::string_view part) {
    return TextFolding::contains(text, part, {.caseInsensitive = true, .diacriticInsensitive = false});
}

std::string passageSource(const AudioArtifact::Source& source) {
    if (source == AudioArtifact::Source::microphone) return "Microphone passage";
    if (source == AudioArtifact::Source::system) return "System audio passage";
    if (source == AudioArtifact::Source::imported) return "Imported audio passage";
    return CaseMapping::nameCased(source.rawValue) + " audio passage";
}

struct Best {
    std::string source;
    std::string text;
    double score = 0;
    bool found = false;
};

// Scores the candidates of one meeting against the query's words in the fixed order; the
// earliest of equal scores stays.
class Scorer {
public:
    Scorer(const std::vector<std::string>& words, std::string_view freeText) : words_(words), freeText_(freeText) {}

    void consider(std::string_view source, std::string_view text, double weight) {
        const std::string lowered = lowercased(text);
        const bool mayMatch = std::any_of(words_.begin(), words_.end(), [&](const std::string& word) {
            return lowered.find(word) != std::string::npos;
        });
        if (!mayMatch) return;
        const std::vector<std::string> own = wordsOfLowered(lowered);
        const auto shared = std::count_if(words_.begin(), words_.end(), [&](const std::string& word) {
            return std::binary_search(own.begin(), own.end(), word);
        });
        if (shared == 0) return;
        const double whole = containsCaseless(text, freeText_) ? 1.0 : 0.0;
        const double score = weight * whole + weight * static_cast<double>(shared) / static_cast<double>(words_.size());
        if (!best_.found || score > best_.score) best_ = {std::string(source), std::string(text), score, true};
    }

    const Best& best() const { return best_; }

private:
    const std::vector<std::string>& words_;
    std::string_view freeText_;
    Best best_;
};

std::optional<MeetingSearchResult> score(const Meeting& meeting, const std::vector<std::string>& words,
                                         std::string_view freeText) {
    Scorer scorer(words, freeText);
    scorer.consider("Title", meeting.title, 6.0);
    for (const std::string& tag : meeting.tags()) scorer.consider("Tag", tag, 5.5);
    for (std::string_view line : lines(meeting.enhancedNotes)) scorer.consider("Enhanced notes", line, 4.0);
    for (std::string_view line : lines(meeting.roughNotes)) scorer.consider("My notes", line, 3.0);
    for (const MeetingAttachment& attachment : meeting.attachments) {
        scorer.consider("Meeting material", attachment.displayName, 4.0);
        if (attachment.caption) scorer.consider("Material caption", *attachment.caption, 4.0);
        if (attachment.extractedText && !attachment.extractedText->empty()) {
            scorer.consider(attachment.displayName + " text", *attachment.extractedText, 2.5);
        }
    }
    for (const TranscriptSegment& passage : meeting.transcriptSegments) {
        scorer.consider(passageSource(passage.source), passage.text, 5.0);
    }
    for (std::string_view line : lines(meeting.transcript())) scorer.consider("Transcript", line, 2.0);
    const Best& best = scorer.best();
    if (!best.found) return std::nullopt;
    return MeetingSearchResult{meeting.id, meeting.title, best.source, excerpt(best.text, words), best.score,
                               meeting.createdAt};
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
        const std::string piece = lowercased(characters[index]);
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
                                         const FolderDirectory& folders) {
    const SearchQuery query = SearchQuery::parse(typed);
    const std::optional<std::vector<const Meeting*>> kept = filtered(meetings, query, folders);
    if (!kept) return {};
    const std::string_view freeText = Whitespace::trimmed(query.text);
    const std::vector<std::string> words = wordsOfLowered(lowercased(freeText));
    std::vector<MeetingSearchResult> found;
    if (!freeText.empty() && !words.empty()) {
        for (const Meeting* meeting : *kept) {
            if (std::optional<MeetingSearchResult> result = score(*meeting, words, freeText)) {
                found.push_back(std::move(*result));
            }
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

std::vector<MeetingSearchResult> results(const std::vector<Meeting>& meetings, std::string_view query,
                                         const FolderDirectory& folders) {
    std::vector<const Meeting*> pointers;
    pointers.reserve(meetings.size());
    for (const Meeting& meeting : meetings) pointers.push_back(&meeting);
    return results(pointers, query, folders);
}

}  // namespace nolt::MeetingSearch
