// Helpers shared by the ask tests: records from and to JSON text, and evidence items built
// with only the fields a test cares about.
#pragma once

#include "core/ask/AskEvidence.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <expected>
#include <string>
#include <string_view>

namespace nolt::test {

inline JSONValue jsonValue(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        ADD_FAILURE() << "cannot parse " << text;
        return {};
    }
    return document->root().toValue();
}

template <class Record, class... Extra>
std::expected<Record, JSONError> decoded(std::string_view text, Extra... extra) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        return std::unexpected(document.error());
    }
    return Record::fromJSON(document->root(), extra...);
}

template <class Record>
std::string encoded(const Record& record) {
    JSONWriter writer;
    record.toJSON(writer);
    std::expected<std::string, JSONError> text = std::move(writer).finish();
    EXPECT_TRUE(text);
    return text.value_or("");
}

// A meeting identifier of the tests: the given number in its last digits.
inline UUID meetingID(int number) { return *UUID::parse(fmt::format("00000000-0000-4000-8000-{:012}", number)); }

inline AskEvidence item(std::string id, AskEvidence::Kind kind, std::optional<VerificationState> state,
                        std::string text, int meeting = 1, double date = 0, double score = 0) {
    AskEvidence evidence;
    evidence.id = std::move(id);
    evidence.kind = kind;
    evidence.state = state;
    evidence.text = std::move(text);
    evidence.meetingID = meetingID(meeting);
    evidence.meetingTitle = fmt::format("Meeting {}", meeting);
    evidence.meetingDate = Timestamp(date);
    evidence.score = score;
    return evidence;
}

}  // namespace nolt::test
