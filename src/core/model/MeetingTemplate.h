// The six built-in note presets, each with a title, a Markdown outline of suggested section
// headings and fixed writing instructions for the note writer. A preset is stored by its raw
// value, which is also its `id`.
//
// As a JSON value of its own a preset is its raw value, and a text that names no preset fails;
// the records that keep unknown preset texts (Meeting, NoteTemplate, SyncedPreferences) read the
// text themselves. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class MeetingTemplate {
public:
    enum Value { general, oneOnOne, customerInterview, projectSync, interview, lecture };

    constexpr MeetingTemplate(Value value) : value_(value) {}

    // The preset whose raw value equals `text` exactly (case-sensitive).
    static std::optional<MeetingTemplate> fromRawValue(std::string_view text);
    // The six presets in the order above, the order of every list of presets.
    static std::span<const MeetingTemplate> all();

    constexpr Value value() const { return value_; }
    // "general", "oneOnOne", "customerInterview", "projectSync", "interview", "lecture".
    std::string_view rawValue() const;
    std::string_view id() const { return rawValue(); }
    // "General", "1:1", "Customer interview", "Project sync", "Interview", "Lecture".
    std::string_view title() const;
    // Level-two headings, one per line, separated by empty lines, ending with a line break.
    std::string_view outline() const;
    std::string_view writingInstructions() const;

    [[nodiscard]] static std::expected<MeetingTemplate, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const { writer.string(rawValue()); }

    friend constexpr bool operator==(MeetingTemplate, MeetingTemplate) = default;

private:
    Value value_;
};

}  // namespace nolt
