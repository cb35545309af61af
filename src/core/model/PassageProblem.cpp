/*
 * Maps each passage problem to its stored text and its title through one table indexed by the enum
 * value, and reads the stored text back by searching the cases for an equal one. Adding a case
 * means extending the enum and both arrays together.
 */
#include "core/model/PassageProblem.h"

#include <array>

namespace nolt {

namespace {

struct Facts {
    std::string_view rawValue;
    std::string_view title;
};

// Rows stand in the order of `PassageProblem::Value`, since `rawValue()` and `title()` index with
// it: `missingAudio` is 2 and takes the third row. Reordering either side alone would change what
// stored records mean.
constexpr std::array<Facts, 4> kFacts = {{
    {"wrongWords", "Wrong words"},
    {"wrongSpeaker", "Wrong speaker"},
    {"missingAudio", "Missing audio"},
    {"incorrectNote", "Note misstates this"},
}};

constexpr std::array<PassageProblem, 4> kAll = {PassageProblem::wrongWords, PassageProblem::wrongSpeaker,
                                                PassageProblem::missingAudio, PassageProblem::incorrectNote};

}  // namespace

std::optional<PassageProblem> PassageProblem::fromRawValue(std::string_view rawValue) {
    for (const PassageProblem problem : kAll) {
        if (problem.rawValue() == rawValue) {
            return problem;
        }
    }
    return std::nullopt;
}

std::span<const PassageProblem> PassageProblem::allCases() { return kAll; }

std::string_view PassageProblem::rawValue() const { return kFacts[value_].rawValue; }

std::string_view PassageProblem::title() const { return kFacts[value_].title; }

std::expected<PassageProblem, JSONError> PassageProblem::fromJSON(JSONElement element) {
    std::expected<std::string_view, JSONError> text = element.string();
    if (!text) {
        return std::unexpected(std::move(text.error()));
    }
    if (std::optional<PassageProblem> problem = fromRawValue(*text)) {
        return *problem;
    }
    // A string that names no case fails here, while a non-string element has already returned its
    // own error above.
    return std::unexpected(JSONError{.code = JSONError::Code::typeMismatch, .expected = "a kind of passage problem"});
}

}  // namespace nolt
