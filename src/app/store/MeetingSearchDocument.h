// A meeting prepared for the in-memory search: each place the search looks at (title, tags,
// notes lines, materials, passages, transcript lines), in the search's fixed order, with its
// weight, its lower-cased text and its distinct words as sorted 64-bit hashes. Preparing walks
// and lower-cases every text once, so that scoring a query is a few binary searches per place.
// `matches` tells whether a document still describes a meeting (its identity, modification
// time and the sizes of what it searches).
//
// A plain value; any thread. forEachPlace() is the one definition of the places and their
// order; the document and the excerpt of a result both come from it.
#pragma once

#include "core/model/Meeting.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct MeetingSearchDocument {
    struct Place {
        std::string source;
        std::string lowered;
        std::vector<std::uint64_t> words;
        double weight = 0;
    };

    std::vector<Place> places;
    std::uint64_t fingerprint = 0;

    static MeetingSearchDocument of(const Meeting& meeting);
    bool matches(const Meeting& meeting) const { return fingerprint == fingerprintOf(meeting); }

    // Calls `visit` with each place's source, text and weight, in order, until it returns false.
    using Visit = std::function<bool(std::string_view source, std::string_view text, double weight)>;
    static void forEachPlace(const Meeting& meeting, const Visit& visit);

    static std::string lowercased(std::string_view text);
    // The distinct words of a lower-cased text (runs of letters and digits), hashed and sorted.
    static std::vector<std::uint64_t> wordHashes(std::string_view lowered);
    static std::uint64_t fingerprintOf(const Meeting& meeting);
};

}  // namespace nolt
