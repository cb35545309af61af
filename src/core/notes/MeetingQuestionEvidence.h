// Questions about one meeting answered from numbered excerpts of that meeting alone: choosing
// the excerpts (`sources`) and the two texts sent to the AI writer (`prompt`), reading the
// source numbers an answer cites, telling whether a stored source still matches the meeting,
// and the Markdown of the meeting's stored questions.
//
// Texts are measured in user-perceived characters. Pure functions of their arguments: any
// thread.
#pragma once

#include "core/model/Meeting.h"
#include "core/model/MeetingAnswerSource.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::MeetingQuestionEvidence {

// At most ten excerpts related to `question`, by word overlap: up to 5 transcript passages,
// 2 edited-transcript lines, 1 rough-note line and (when `includeMaterials`) 2 lines of
// attached materials, in that group order. Source number n is the n-th element. Empty when
// the question has no words but stop words, or nothing matches.
std::vector<MeetingAnswerSource> sources(const Meeting& meeting, std::string_view question, bool includeMaterials);

struct Prompt {
    std::string system;
    std::string user;
    bool operator==(const Prompt&) const = default;
};

// The fixed answering instructions and the message carrying the question and the numbered
// excerpts.
Prompt prompt(std::string_view question, const std::vector<MeetingAnswerSource>& sources);

// The numbers 1 to `count` that the answer cites as "[n]" (ASCII digits, leading zeros allowed).
std::set<int> citedSourceNumbers(std::string_view answer, int count);

// Whether the passage or line a stored source was cut from is still in the meeting unchanged.
bool isCurrent(const MeetingAnswerSource& source, const Meeting& meeting);

// The meeting's stored questions with their answers and sources to inspect; nothing when it
// has none. With `linksToFiles`, transcript sources link to their recording at the passage's
// time and material sources to their file; a recording path that is not a plain relative path
// inside the meeting's folder gets the time note instead of a link.
std::optional<std::string> markdown(const Meeting& meeting, bool linksToFiles);

// The folded ("en_US", case and diacritics) words of a text, split at every character that is
// not a letter, mark or digit.
std::set<std::string, std::less<>> words(std::string_view text);

// "mm:ss" of the whole seconds, minutes not capped ("75:03"); "Time unavailable" for a negative
// or unusable value.
std::string timestamp(double seconds);

// The 64 lower-case hexadecimal digits of the SHA-256 of the text's bytes.
std::string digest(std::string_view text);

}  // namespace nolt::MeetingQuestionEvidence
