#include "app/store/MeetingSearchDocument.h"

#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Whitespace.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <type_traits>
#include <unordered_map>

namespace nolt {
namespace {

std::uint64_t hashOf(std::string_view text, std::uint64_t hash = 1469598103934665603ULL) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}

bool isASCIIWordCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// The label of a passage's place; `other` holds the label of a track this version does not know.
std::string_view passageSource(const AudioArtifact::Source& source, std::string& other) {
    if (source == AudioArtifact::Source::microphone) return "Microphone passage";
    if (source == AudioArtifact::Source::system) return "System audio passage";
    if (source == AudioArtifact::Source::imported) return "Imported audio passage";
    other = CaseMapping::nameCased(source.rawValue) + " audio passage";
    return other;
}

using Field = MeetingSearchDocument::Location::Field;

// Each non-empty trimmed line of `text`, with its place in `text`.
void forEachLine(std::string_view text, Field field,
                 const std::function<void(std::string_view, MeetingSearchDocument::Location)>& visit) {
    for (std::string_view piece : Whitespace::split(text, Whitespace::Set::newline)) {
        std::string_view line = Whitespace::trimmed(piece);
        if (line.empty()) continue;
        visit(line, {field, 0, static_cast<std::uint32_t>(line.data() - text.data()),
                     static_cast<std::uint32_t>(line.size())});
    }
}

MeetingSearchDocument::Location whole(Field field, std::size_t element, std::string_view text) {
    return {field, static_cast<std::uint32_t>(element), 0, static_cast<std::uint32_t>(text.size())};
}

// The fields whose places are their lines (forEachLine), at an offset of element 0.
bool isLines(Field field) {
    return field == Field::enhancedNotes || field == Field::roughNotes || field == Field::transcript;
}

// An ASCII letter lowered; any other byte as it is.
char asciiLowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

static_assert(sizeof(MeetingSearchDocument::Place) == 12);
static_assert(static_cast<unsigned>(Field::transcript) < 16, "a place holds its field in four bits");

}  // namespace

MeetingSearchDocument::Place::Place(std::uint32_t label, const Location& where)
    : source(label), field(static_cast<std::uint32_t>(where.field)),
      at(isLines(where.field) ? where.offset : where.element), length(where.length) {}

MeetingSearchDocument::Location MeetingSearchDocument::Place::location() const {
    const auto kind = static_cast<Field>(field);
    return isLines(kind) ? Location{kind, 0, at, length} : Location{kind, at, 0, length};
}

// Appends the lower-cased `text` to `out`; an ASCII text is lowered where it lands. Whether it
// was ASCII.
bool appendLowercased(std::string& out, std::string_view text) {
    if (!Utf8::isASCII(text)) {
        out += CaseMapping::lowercased(text);
        return false;
    }
    const std::size_t start = out.size();
    out += text;
    for (auto c = out.begin() + static_cast<std::ptrdiff_t>(start); c != out.end(); ++c) *c = asciiLowered(*c);
    return true;
}

std::string MeetingSearchDocument::lowercased(std::string_view text) {
    std::string lowered;
    appendLowercased(lowered, text);
    return lowered;
}

namespace {

// Whether `lowered`, the lower-cased `raw`, differs from it in ASCII capitals alone, as a text
// outside ASCII whose other letters are small ("Zoë") does.
bool lowersAsASCII(std::string_view raw, std::string_view lowered) {
    if (raw.size() != lowered.size()) return false;
    for (std::size_t at = 0; at < raw.size(); ++at) {
        if (asciiLowered(raw[at]) != lowered[at]) return false;
    }
    return true;
}

// Calls `visit` with each word of an ASCII text and where it starts.
template <class Visit>
void forEachASCIIWord(std::string_view lowered, Visit&& visit) {
    std::size_t at = 0;
    while (at < lowered.size()) {
        while (at < lowered.size() && !isASCIIWordCharacter(lowered[at])) ++at;
        const std::size_t start = at;
        while (at < lowered.size() && isASCIIWordCharacter(lowered[at])) ++at;
        if (at > start) visit(lowered.substr(start, at - start), start);
    }
}

std::vector<std::uint64_t> sortedDistinct(std::vector<std::uint64_t> hashes) {
    std::sort(hashes.begin(), hashes.end());
    hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
    return hashes;
}

}  // namespace

std::vector<std::uint64_t> MeetingSearchDocument::wordHashes(std::string_view lowered) {
    std::vector<std::uint64_t> hashes;
    if (Utf8::isASCII(lowered)) {
        forEachASCIIWord(lowered, [&](std::string_view word, std::size_t) { hashes.push_back(hashOf(word)); });
    } else {
        for (std::string_view run : CharacterProperties::alphanumericRuns(lowered)) hashes.push_back(hashOf(run));
    }
    return sortedDistinct(std::move(hashes));
}

std::vector<std::uint64_t> MeetingSearchDocument::innerWordHashes(std::string_view lowered) {
    std::vector<std::uint64_t> hashes;
    // Outside ASCII a word ends where a scalar does, not a byte: such a phrase is only searched.
    if (!Utf8::isASCII(lowered)) return hashes;
    forEachASCIIWord(lowered, [&](std::string_view word, std::size_t start) {
        if (start > 0 && start + word.size() < lowered.size()) hashes.push_back(hashOf(word));
    });
    return sortedDistinct(std::move(hashes));
}

void MeetingSearchDocument::forEachPlace(const Meeting& meeting, const Visit& visit) {
    visit("Title", meeting.title, 6.0, whole(Field::title, 0, meeting.title));
    for (std::size_t index = 0; index < meeting.tags().size(); ++index) {
        visit("Tag", meeting.tags()[index], 5.5, whole(Field::tag, index, meeting.tags()[index]));
    }
    forEachLine(meeting.enhancedNotes, Field::enhancedNotes,
                [&](std::string_view line, Location where) { visit("Enhanced notes", line, 4.0, where); });
    forEachLine(meeting.roughNotes, Field::roughNotes,
                [&](std::string_view line, Location where) { visit("My notes", line, 3.0, where); });
    for (std::size_t index = 0; index < meeting.attachments.size(); ++index) {
        const MeetingAttachment& attachment = meeting.attachments[index];
        visit("Meeting material", attachment.displayName, 4.0,
              whole(Field::attachmentName, index, attachment.displayName));
        if (attachment.caption) {
            visit("Material caption", *attachment.caption, 4.0,
                  whole(Field::attachmentCaption, index, *attachment.caption));
        }
        if (attachment.extractedText && !attachment.extractedText->empty()) {
            visit(attachment.displayName + " text", *attachment.extractedText, 2.5,
                  whole(Field::attachmentText, index, *attachment.extractedText));
        }
    }
    std::string other;
    for (std::size_t index = 0; index < meeting.transcriptSegments.size(); ++index) {
        const TranscriptSegment& passage = meeting.transcriptSegments[index];
        visit(passageSource(passage.source, other), passage.text, 5.0, whole(Field::passage, index, passage.text));
    }
    forEachLine(meeting.transcript(), Field::transcript,
                [&](std::string_view line, Location where) { visit("Transcript", line, 2.0, where); });
}

std::string_view MeetingSearchDocument::textAt(const Meeting& meeting, const Location& where) {
    const auto element = [&](const auto& list) { return where.element < list.size() ? &list[where.element] : nullptr; };
    std::string_view field;
    switch (where.field) {
        case Field::title: field = meeting.title; break;
        case Field::tag:
            if (const std::string* tag = element(meeting.tags())) field = *tag;
            break;
        case Field::enhancedNotes: field = meeting.enhancedNotes; break;
        case Field::roughNotes: field = meeting.roughNotes; break;
        case Field::attachmentName:
            if (const MeetingAttachment* attachment = element(meeting.attachments)) field = attachment->displayName;
            break;
        case Field::attachmentCaption:
            if (const MeetingAttachment* attachment = element(meeting.attachments); attachment && attachment->caption) {
                field = *attachment->caption;
            }
            break;
        case Field::attachmentText:
            if (const MeetingAttachment* attachment = element(meeting.attachments);
                attachment && attachment->extractedText) {
                field = *attachment->extractedText;
            }
            break;
        case Field::passage:
            if (const TranscriptSegment* passage = element(meeting.transcriptSegments)) field = passage->text;
            break;
        case Field::transcript: field = meeting.transcript(); break;
    }
    if (where.offset > field.size()) return {};
    return field.substr(where.offset, where.length);
}

namespace {

// Frees what a buffer holds: assigning an empty list would keep its room.
template <class Buffer>
void release(Buffer& buffer) {
    Buffer().swap(buffer);
}

// The numbers of every place's words, one place after another, in two bytes each while the
// meeting has no more distinct words than two bytes count, as nearly every meeting, however long,
// has not, and in four past that.
class WordNumbers {
public:
    std::size_t size() const { return wide_ ? wideNumbers_.size() : narrowNumbers_.size(); }
    void push(std::uint32_t number) {
        if (!wide_ && !CompactNumbers::fits(number)) {
            wideNumbers_.assign(narrowNumbers_.begin(), narrowNumbers_.end());
            release(narrowNumbers_);
            wide_ = true;
        }
        if (wide_) {
            wideNumbers_.push_back(number);
        } else {
            narrowNumbers_.push_back(static_cast<std::uint16_t>(number));
        }
    }
    // Calls `use` with the numbers, whichever width they are held in.
    template <class Use>
    void use(Use&& use) {
        if (wide_) {
            use(wideNumbers_);
        } else {
            use(narrowNumbers_);
        }
    }
    void clear() {
        release(narrowNumbers_);
        release(wideNumbers_);
    }

private:
    bool wide_ = false;
    std::vector<std::uint16_t> narrowNumbers_;
    std::vector<std::uint32_t> wideNumbers_;
};

}  // namespace

MeetingSearchDocument MeetingSearchDocument::of(const Meeting& meeting) {
    MeetingSearchDocument document;
    document.fingerprint = fingerprintOf(meeting);
    // Each distinct word numbered as first met, and the numbers of each place's words held one
    // place after another, the place's run ending at heldEnd[place]: a long transcript holds
    // millions, so they are kept small and sorted into postings by counting, not compared.
    std::unordered_map<std::uint64_t, std::uint32_t> numbered;
    WordNumbers held;
    std::vector<std::uint32_t> heldEnd;
    // Each place's text lowered here in turn; the document keeps none of them (lowered()).
    std::string lowered;
    // The first passage of each text, and for each place one more than where its text lies in the
    // transcript when a line repeats it (textOf), else 0.
    std::unordered_map<std::string_view, std::uint32_t> passageOfText;
    std::vector<std::uint32_t> inTranscript;
    // Filled up to the last place that keeps its lowered text.
    std::vector<std::uint32_t> keptAt;
    std::vector<std::uint32_t> keptRanges;
    forEachPlace(meeting, [&](std::string_view source, std::string_view text, double weight, Location where) {
        // Labels come in runs (passage after passage): the last place's is looked at first.
        std::uint32_t label = document.places.empty() ? 0 : document.places.back().source;
        if (document.places.empty() || document.sources[label] != source) {
            const auto known = std::find(document.sources.begin(), document.sources.end(), source);
            label = static_cast<std::uint32_t>(known - document.sources.begin());
            if (known == document.sources.end()) document.sources.emplace_back(source);
        }
        const auto place = static_cast<std::uint32_t>(document.places.size());
        document.places.emplace_back(label, where);
        document.halfWeights.push_back(static_cast<std::uint8_t>(weight * 2));
        inTranscript.push_back(0);
        if (where.field == Field::passage) passageOfText.try_emplace(text, place);
        if (where.field == Field::transcript) {
            // Passages come before the lines: the passage this line repeats, whole or after its
            // head ("[00:05 You] "), is read from here.
            const std::size_t head = text.find("] ");
            const std::size_t from = head == std::string_view::npos || passageOfText.contains(text) ? 0 : head + 2;
            const auto passage = passageOfText.find(text.substr(from));
            if (passage != passageOfText.end() && inTranscript[passage->second] == 0) {
                inTranscript[passage->second] = static_cast<std::uint32_t>(where.offset + from + 1);
            }
        }
        lowered.clear();
        if (!appendLowercased(lowered, text) && !lowersAsASCII(text, lowered)) {
            keptAt.resize(place + 1, 0);
            keptAt[place] = static_cast<std::uint32_t>(keptRanges.size() / 2 + 1);
            keptRanges.push_back(static_cast<std::uint32_t>(document.keptText.size()));
            keptRanges.push_back(static_cast<std::uint32_t>(lowered.size()));
            document.keptText += lowered;
        }
        for (std::uint64_t word : wordHashes(lowered)) {
            const auto numbering = static_cast<std::uint32_t>(numbered.size());
            held.push(numbered.try_emplace(word, numbering).first->second);
        }
        heldEnd.push_back(static_cast<std::uint32_t>(held.size()));
    });
    // Kept for as long as the meeting is searched: no room to spare.
    document.places.shrink_to_fit();
    document.halfWeights.shrink_to_fit();
    if (!keptAt.empty()) keptAt.resize(document.places.size(), 0);
    document.keptAt = CompactNumbers(std::move(keptAt));
    document.keptRanges = CompactNumbers(std::move(keptRanges));
    document.keptText.shrink_to_fit();
    document.sources.shrink_to_fit();
    release(passageOfText);
    document.inTranscript = CompactNumbers(std::move(inTranscript));

    // The words in hash order, each with its number's rank.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> byHash(numbered.begin(), numbered.end());
    release(numbered);
    std::sort(byHash.begin(), byHash.end());
    std::vector<std::uint32_t> rank(byHash.size());
    document.words.reserve(byHash.size());
    for (std::size_t at = 0; at < byHash.size(); ++at) {
        document.words.push_back(byHash[at].first);
        rank[byHash[at].second] = static_cast<std::uint32_t>(at);
    }
    release(byHash);
    held.use([&](auto& numbers) {
        for (auto& word : numbers) word = static_cast<std::remove_reference_t<decltype(word)>>(rank[word]);
    });
    release(rank);
    std::vector<std::uint32_t> postingStart(document.words.size() + 1, 0);
    held.use([&](const auto& numbers) {
        for (std::uint32_t word : numbers) ++postingStart[word + 1];
    });
    for (std::size_t at = 1; at < postingStart.size(); ++at) postingStart[at] += postingStart[at - 1];
    std::vector<std::uint32_t> next(postingStart.begin(), postingStart.end() - 1);
    constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint32_t> heaviest(document.words.size(), none);
    std::vector<std::uint32_t> postings(held.size());
    held.use([&](const auto& numbers) {
        std::size_t at = 0;
        for (std::uint32_t place = 0; place < heldEnd.size(); ++place) {
            for (; at < heldEnd[place]; ++at) {
                const std::uint32_t word = numbers[at];
                postings[next[word]++] = place;
                // Places come ascending: the first of equals stays.
                if (heaviest[word] == none || document.halfWeights[place] > document.halfWeights[heaviest[word]]) {
                    heaviest[word] = place;
                }
            }
        }
    });
    held.clear();
    release(heldEnd);
    release(next);
    document.postingStart = CompactNumbers(std::move(postingStart));
    document.postings = CompactNumbers(std::move(postings));
    document.heaviest = CompactNumbers(std::move(heaviest));
    return document;
}

CompactNumbers::Run MeetingSearchDocument::placesWith(std::uint64_t word) const {
    const auto found = std::lower_bound(words.begin(), words.end(), word);
    if (found == words.end() || *found != word) return {};
    const auto index = static_cast<std::size_t>(found - words.begin());
    return postings.run(postingStart[index], postingStart[index + 1] - postingStart[index]);
}

std::optional<std::uint32_t> MeetingSearchDocument::heaviestWith(std::uint64_t word) const {
    const auto found = std::lower_bound(words.begin(), words.end(), word);
    if (found == words.end() || *found != word) return std::nullopt;
    return heaviest[static_cast<std::size_t>(found - words.begin())];
}

std::optional<std::string_view> MeetingSearchDocument::kept(std::size_t place) const {
    if (place >= keptAt.size() || keptAt[place] == 0) return std::nullopt;
    const std::size_t range = 2 * (std::size_t{keptAt[place]} - 1);
    return std::string_view(keptText).substr(keptRanges[range], keptRanges[range + 1]);
}

std::string_view MeetingSearchDocument::textOf(const Meeting& meeting, std::size_t place) const {
    if (const std::uint32_t at = inTranscript[place]; at != 0) {
        const std::string_view transcript = meeting.transcript();
        return at - 1 > transcript.size() ? std::string_view() : transcript.substr(at - 1, places[place].length);
    }
    return textAt(meeting, places[place].location());
}

bool MeetingSearchDocument::holdsPhrase(const Meeting& meeting, std::size_t place, const ByteFinder& phrase) const {
    if (const std::optional<std::string_view> text = kept(place)) return phrase.in(*text);
    return phrase.inIgnoringASCIICase(textOf(meeting, place));
}

MeetingSearchDocument MeetingSearchDocument::ofShared(const MeetingList::Entry& meeting) {
    MeetingSearchDocument document = of(*meeting);
    document.madeFrom = meeting.get();
    document.madeFromOwner = meeting;
    return document;
}

std::uint64_t MeetingSearchDocument::fingerprintOf(const Meeting& meeting) {
    // Runs for every meeting on every keystroke: bytes only, no text made.
    const UUID::Bytes& id = meeting.id.bytes();
    std::uint64_t hash = hashOf(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
    const auto mix = [&](std::uint64_t value) {
        hash = hashOf(std::string_view(reinterpret_cast<const char*>(&value), sizeof value), hash);
    };
    mix(meeting.modifiedAt ? std::bit_cast<std::uint64_t>(meeting.modifiedAt->secondsSinceReferenceDate()) : 0);
    hash = hashOf(meeting.title, hash);
    for (const std::string& tag : meeting.tags()) hash = hashOf(tag, hash);
    mix(meeting.enhancedNotes.size());
    mix(meeting.roughNotes.size());
    mix(meeting.transcript().size());
    mix(meeting.transcriptSegments.size());
    mix(meeting.attachments.size());
    for (const MeetingAttachment& attachment : meeting.attachments) {
        mix(attachment.displayName.size() + (attachment.caption ? attachment.caption->size() : 0) +
            (attachment.extractedText ? attachment.extractedText->size() : 0));
    }
    return hash;
}

}  // namespace nolt
