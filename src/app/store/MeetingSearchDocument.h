// A meeting prepared for the in-memory search: each place the search looks at (title, tags,
// notes lines, materials, passages, transcript lines), in the search's fixed order, with its
// weight and where its text lies in the meeting, and for every distinct word of the meeting (as
// a 64-bit hash) the places that hold it. Preparing walks and lower-cases every text once, so
// that scoring a query touches only the places that hold its words. The texts stay in the
// meeting, which the search holds anyway: the few places a query must read whole are searched
// there with their ASCII capitals read as small letters, and only a text whose lowering changes
// more than that keeps its lowered copy, so a library's prepared search costs its words, not a
// third copy of its transcripts.
// `matches` tells whether a document still describes a meeting (its identity, modification
// time and the sizes of what it searches); `describes` answers the same without that walk for a
// document prepared from a shared meeting object (ofShared): a meeting is never changed in
// place, so only that very object is described, and an edited meeting never is.
//
// A plain value; any thread. forEachPlace() is the one definition of the places and their
// order; the document and the excerpt of a result both come from it.
#pragma once

#include "app/store/CompactNumbers.h"
#include "core/base/ByteFinder.h"
#include "core/model/Meeting.h"
#include "core/model/MeetingList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct MeetingSearchDocument {
    // Where a place's text lies in its meeting, so a result's excerpt is cut from the meeting
    // itself without walking its places again.
    struct Location {
        enum class Field : std::uint8_t {
            title,
            tag,
            enhancedNotes,
            roughNotes,
            attachmentName,
            attachmentCaption,
            attachmentText,
            passage,
            transcript,
        };
        Field field = Field::title;
        std::uint32_t element = 0;  // the tag, attachment or passage
        std::uint32_t offset = 0;   // of a line within its field
        std::uint32_t length = 0;
        bool operator==(const Location&) const = default;
    };

    // A place in twelve bytes, as a long meeting has hundreds of thousands: a line lies at an
    // offset within its field, any other place is a whole element at offset 0, so one number
    // holds whichever of the two the field uses.
    struct Place {
        Place() = default;
        Place(std::uint32_t label, const Location& where);
        // The place's label, in `sources`: a meeting cannot hold 2^28 materials in memory.
        std::uint32_t source : 28 = 0;
        std::uint32_t field : 4 = 0;
        std::uint32_t at = 0;  // the line's offset or the element
        std::uint32_t length = 0;
        Location location() const;
    };

    std::vector<Place> places;
    // The distinct labels of the places ("Title", "Microphone passage", ...), each held once
    // however many passages bear it.
    std::vector<std::string> sources;
    // For each place, one more than where its text lies in its meeting's transcript, when a
    // line repeats it there after its head (a passage), else 0.
    CompactNumbers inTranscript;
    // The lower-cased texts of the places whose lowering changes more than their ASCII capitals
    // ("Ärger"), which alone cannot be searched as they lie in the meeting: place i's is
    // range keptAt[i] - 1 (a start and a length in keptRanges) when keptAt[i] is not 0. keptAt
    // is empty when no place keeps its text, as in a meeting of English.
    std::string keptText;
    CompactNumbers keptAt;
    CompactNumbers keptRanges;
    // The weight of each place in halves, kept apart from the places: scoring reads the weights
    // of every place holding a query word, and the texts of only the few that can still be best.
    // The weights are halves and wholes up to 6, which a byte of halves holds exactly.
    std::vector<std::uint8_t> halfWeights;
    // The meeting's distinct word hashes, sorted; the places holding words[i] are
    // postings[postingStart[i]] up to postings[postingStart[i + 1]], ascending.
    std::vector<std::uint64_t> words;
    CompactNumbers postingStart;
    CompactNumbers postings;
    // For each of `words`, the first of its places with the highest weight: the best place of a
    // one-word query, found without visiting the places.
    CompactNumbers heaviest;
    std::uint64_t fingerprint = 0;
    // The shared meeting object it was prepared from, when it was (ofShared); held weakly, so
    // that while it lives no other meeting can take its address.
    const Meeting* madeFrom = nullptr;
    std::weak_ptr<const Meeting> madeFromOwner;

    // The places that hold `word`, ascending; empty when none does.
    CompactNumbers::Run placesWith(std::uint64_t word) const;
    // The first of the heaviest places holding `word`; none when no place does.
    std::optional<std::uint32_t> heaviestWith(std::uint64_t word) const;
    // The kept lower-cased text of a place; none when its text is read from the meeting.
    std::optional<std::string_view> kept(std::size_t place) const;
    // Whether a place's lower-cased text holds `phrase`, itself lower-cased: a text is searched
    // as it lies in `meeting`, its ASCII capitals read as small letters, unless it is kept.
    bool holdsPhrase(const Meeting& meeting, std::size_t place, const ByteFinder& phrase) const;
    // A place's text in `meeting`: a passage that its transcript line repeats is read in the
    // line, so that the texts a query reads lie together in the transcript.
    std::string_view textOf(const Meeting& meeting, std::size_t place) const;
    double weight(std::size_t place) const { return halfWeights[place] / 2.0; }
    // The label of a place.
    std::string_view sourceOf(const Place& place) const { return sources[place.source]; }

    static MeetingSearchDocument of(const Meeting& meeting);
    // Prepared from the shared `meeting`, which it describes alone.
    static MeetingSearchDocument ofShared(const MeetingList::Entry& meeting);
    bool matches(const Meeting& meeting) const { return fingerprint == fingerprintOf(meeting); }
    // Whether it describes `meeting`: by object when prepared from one, else by `matches`.
    bool describes(const Meeting& meeting) const {
        if (madeFrom) return madeFrom == &meeting && !madeFromOwner.expired();
        return matches(meeting);
    }

    // Calls `visit` with each place's source, text, weight and location, in order.
    using Visit = std::function<void(std::string_view source, std::string_view text, double weight, Location where)>;
    static void forEachPlace(const Meeting& meeting, const Visit& visit);
    // The text at `where` in `meeting`; empty when the meeting no longer has it.
    static std::string_view textAt(const Meeting& meeting, const Location& where);

    static std::string lowercased(std::string_view text);
    // The distinct words of a lower-cased text (runs of letters and digits), hashed and sorted.
    static std::vector<std::uint64_t> wordHashes(std::string_view lowered);
    // The distinct words of a lower-cased ASCII phrase that have a byte of no word before and
    // after them in it, hashed and sorted: a text that holds the phrase holds each of them as a
    // whole word. None for a text that is not ASCII.
    static std::vector<std::uint64_t> innerWordHashes(std::string_view lowered);
    static std::uint64_t fingerprintOf(const Meeting& meeting);
};

}  // namespace nolt
