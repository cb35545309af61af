/*
 * Keeps the fixed texts of the note presets in one table and answers the text getters from it. A
 * preset's enumeration value is its row number, so the table, the enumeration and the list of
 * presets must stay in the same order. Reading a stored name goes the other way, by searching the
 * list for an equal raw value. The texts are constants, so the views and the span handed out stay
 * valid for the whole run.
 */
#include "core/model/MeetingTemplate.h"

#include "core/json/RecordCoding.h"

#include <array>

namespace nolt {

namespace {

// One row of the table. The raw value is what documents store, so changing it would make presets
// already stored under the old text unknown; the other three texts are not used to find a preset.
struct Texts {
    std::string_view rawValue;
    std::string_view title;
    std::string_view outline;
    std::string_view writingInstructions;
};

// In the order of MeetingTemplate::Value.
constexpr std::array<Texts, 6> kTexts = {{
    {"general", "General", "## What matters\n\n## Decisions\n\n## Follow-ups\n",
     "Use sections for Summary, Decisions, Action items, and Open questions. Omit empty sections."},
    {"oneOnOne", "1:1", "## Wins and concerns\n\n## Support needed\n\n## Commitments\n",
     "Use sections for Key themes, Wins and concerns, Support needed, Commitments, and Open questions. "
     "Preserve sensitive nuance. Omit empty sections."},
    {"customerInterview", "Customer interview",
     "## Customer goals\n\n## Pain points and workarounds\n\n## Exact language worth revisiting\n\n## Follow-ups\n",
     "Use sections for Customer goals, Pain points, Workarounds, Evidence, and Follow-ups. Distinguish observed "
     "facts from interpretation. Omit empty sections."},
    {"projectSync", "Project sync",
     "## Progress\n\n## Blockers and risks\n\n## Decisions\n\n## Owners and next steps\n",
     "Use sections for Progress, Blockers and risks, Decisions, Owners and next steps, and Open questions. Omit "
     "empty sections."},
    {"interview", "Interview",
     "## Questions to ask\n\n## Topics and context\n\n## Exact language to check against audio\n\n## Follow-ups\n",
     "Use sections for Topics, What the person said, Exact quotes to check, and Follow-up questions. Clearly mark "
     "every quote as unverified until the person checks it against audio. Do not paraphrase inside quotation "
     "marks. Omit empty sections."},
    {"lecture", "Lecture",
     "## Main ideas\n\n## Examples and explanations\n\n## Terms to revisit\n\n## Questions for the professor\n",
     "Use sections for Main ideas, Explanations and examples, Terms to revisit, and Questions to study. "
     "Distinguish what the professor said from attached slide text. Do not invent answers to unanswered "
     "questions. Omit empty sections."},
}};

// fromRawValue searches this list and not the table, so a preset missing here could not be read
// back even if it had a row of texts.
constexpr std::array<MeetingTemplate, 6> kAll = {MeetingTemplate::general,           MeetingTemplate::oneOnOne,
                                                 MeetingTemplate::customerInterview, MeetingTemplate::projectSync,
                                                 MeetingTemplate::interview,         MeetingTemplate::lecture};

// The index is not checked against the row's name. customerInterview has the value 2 and reads the
// third row; swapping two rows would compile and give both presets the wrong texts.
const Texts& texts(MeetingTemplate preset) { return kTexts[static_cast<std::size_t>(preset.value())]; }

}  // namespace

// The title is not accepted in place of the raw value: "oneOnOne" finds its preset, while "1:1"
// finds none. An empty text finds none either, because no row has an empty raw value.
std::optional<MeetingTemplate> MeetingTemplate::fromRawValue(std::string_view text) {
    for (MeetingTemplate preset : kAll) {
        if (texts(preset).rawValue == text) {
            return preset;
        }
    }
    return std::nullopt;
}

std::span<const MeetingTemplate> MeetingTemplate::all() { return kAll; }

std::string_view MeetingTemplate::rawValue() const { return texts(*this).rawValue; }
std::string_view MeetingTemplate::title() const { return texts(*this).title; }
std::string_view MeetingTemplate::outline() const { return texts(*this).outline; }
std::string_view MeetingTemplate::writingInstructions() const { return texts(*this).writingInstructions; }

std::expected<MeetingTemplate, JSONError> MeetingTemplate::fromJSON(JSONElement element) {
    return RecordCoding::decodeNamedValue<MeetingTemplate>(element, fromRawValue, "the name of a note preset");
}

}  // namespace nolt
