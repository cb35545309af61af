// A note template the person writes: a preset as its base, a name, an outline and writing
// guidance. Kept in the library's settings (at most 20) and copied into each meeting that
// uses one. A stored base text that names no preset is kept (`unknownBaseTemplate`) and
// written back; meanwhile the template is based on `general`. Assigning a base drops the
// kept text.
//
// Stored form: kept unknown keys first, then "id", "baseTemplate", "title", "outline",
// "writingInstructions", all always written. Reading needs an object with an identifier
// under "id" and nothing else: a missing or wrongly typed text reads as empty, and nothing is
// trimmed or cut. Lengths count user-perceived characters. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordCoding.h"
#include "core/model/MeetingTemplate.h"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class NoteTemplate {
public:
    static constexpr std::size_t maximumCount = 20;
    static constexpr std::size_t maximumTitleLength = 80;
    static constexpr std::size_t maximumOutlineLength = 10'000;
    static constexpr std::size_t maximumGuidanceLength = 2'000;
    // The refusal of templates past these limits, which it states.
    static std::string limitsMessage();

    // A new random identifier, based on `general`, empty texts.
    NoteTemplate() = default;
    NoteTemplate(UUID id, MeetingTemplate baseTemplate, std::string title, std::string outline,
                 std::string writingInstructions);
    // A copy of a preset: a new identifier, its title followed by " copy", its outline and
    // writing instructions.
    static NoteTemplate copying(MeetingTemplate preset);

    UUID id = UUID::random();
    std::string title;
    std::string outline;
    std::string writingInstructions;
    UnknownFields unknownFields;

    MeetingTemplate baseTemplate() const { return baseTemplate_; }
    void setBaseTemplate(MeetingTemplate preset) {
        baseTemplate_ = preset;
        unknownBaseTemplate_.reset();
    }
    // The stored base text when it names no preset of this version.
    const std::optional<std::string>& unknownBaseTemplate() const { return unknownBaseTemplate_; }
    // The text naming the base in storage and in comparisons with a meeting's preset: the kept
    // text, else the base preset's raw value.
    std::string_view baseTemplateRawValue() const;

    // The title trimmed, cut to 80 characters and trimmed again; "Untitled template" when
    // nothing is left.
    std::string displayTitle() const;

    // The templates ready to store (title, outline and guidance trimmed, in the order given),
    // or nothing when there are more than 20, two share an identifier, or one has an empty or
    // too long title, a too long outline or guidance, or neither outline nor guidance. The
    // caller then shows `limitsMessage`.
    static std::optional<std::vector<NoteTemplate>> validatedForSaving(const std::vector<NoteTemplate>& templates);

    [[nodiscard]] static std::expected<NoteTemplate, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const NoteTemplate&) const = default;

private:
    MeetingTemplate baseTemplate_ = MeetingTemplate::general;
    std::optional<std::string> unknownBaseTemplate_;
};

}  // namespace nolt
