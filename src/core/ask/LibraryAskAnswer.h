// The writing model's reply to a library question, parsed: plain text and citations of the
// prompt's numbered sources, each cited number checked against the sources the prompt gave
// (a number that names no source is kept apart as an invalid citation and never counts as
// support), the "NO_ANSWER" refusal recognised, and a rating of how well the answer is
// supported. A plain value computed without I/O: any thread.
#pragma once

#include "core/ask/AskEvidence.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct LibraryAskAnswer {
    struct Segment {
        enum class Kind { text, citation, invalidCitation };

        Kind kind = Kind::text;
        std::string text;         // a text stretch, or "[n]" of an invalid citation
        std::int64_t number = 0;  // a valid source number

        static Segment plain(std::string text) { return {Kind::text, std::move(text), 0}; }
        static Segment citation(std::int64_t number) { return {Kind::citation, {}, number}; }
        static Segment invalidCitation(std::int64_t number) { return {Kind::invalidCitation, bracketed(number), 0}; }
        // "[n]".
        static std::string bracketed(std::int64_t number);

        bool operator==(const Segment&) const = default;
    };

    // Ordered from the weakest: a refusal or an empty reply; no valid citation; only
    // unconfirmed statements cited; recordings, rough notes or materials cited but nothing
    // confirmed; at least one confirmed source cited.
    enum class Support { unanswerable, noCitations, unverifiedOnly, recordedOnly, citesConfirmed };

    std::vector<Segment> segments;
    std::vector<std::int64_t> cited;            // valid numbers, in order of first citation, each once
    std::vector<std::string> invalidCitations;  // the whole bracket, once per invalid number in it
    Support support = Support::unanswerable;

    // Never fails. `sources` is the prompt's list: source n is element n - 1.
    static LibraryAskAnswer parse(std::string_view reply, std::span<const AskEvidence> sources);

    // The numbers of one bracket's list ("1, 3", "2-4", "1 and 3"); ranges of at most 20
    // numbers that run upwards; repeats kept.
    static std::vector<std::int64_t> numbers(std::string_view list);

    // The segments joined: citations as "[n]".
    std::string text() const;

    bool operator==(const LibraryAskAnswer&) const = default;
};

}  // namespace nolt
