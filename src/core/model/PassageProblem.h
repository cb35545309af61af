// What a person reports as wrong with a transcript passage: wrong words, the wrong speaker,
// missing audio, or a note statement that misstates it. Stored as its raw value, read back only
// from one of the four texts exactly (letter case counts). A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class PassageProblem {
public:
    enum Value { wrongWords, wrongSpeaker, missingAudio, incorrectNote };

    constexpr PassageProblem(Value value) : value_(value) {}

    // The case whose stored text is exactly `rawValue`; none for any other text.
    static std::optional<PassageProblem> fromRawValue(std::string_view rawValue);
    // The four cases in the order above, the order in which they are offered.
    static std::span<const PassageProblem> allCases();

    constexpr Value value() const { return value_; }
    // "wrongWords", "wrongSpeaker", "missingAudio", "incorrectNote".
    std::string_view rawValue() const;
    // "Wrong words", "Wrong speaker", "Missing audio", "Note misstates this".
    std::string_view title() const;

    [[nodiscard]] static std::expected<PassageProblem, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(rawValue()); }

    friend constexpr bool operator==(PassageProblem, PassageProblem) = default;

private:
    Value value_;
};

}  // namespace nolt
