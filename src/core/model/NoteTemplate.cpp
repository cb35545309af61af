/*
 * Builds, checks and stores the note templates that a person can edit. A template starts as a copy
 * of a preset or is read from JSON, and an edited list goes through validatedForSaving, which
 * returns trimmed copies or rejects the list as a whole. Reading is more forgiving than saving: it
 * applies none of the limits, so a template that was read may still fail the check.
 */
#include "core/model/NoteTemplate.h"

#include "core/json/RecordReader.h"
#include "core/text/CountText.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

#include <unordered_set>

namespace nolt {

namespace {

// Built once, on first use. Reading and writing share this list, so a new member must be added
// here too, or it would also be gathered as an unknown field.
const KnownKeys& noteTemplateKeys() {
    static const KnownKeys keys{"id", "baseTemplate", "title", "outline", "writingInstructions"};
    return keys;
}

// In place, so that a text without space around it (the usual case) is not copied again.
void trim(std::string& text) {
    // A view into the text itself, so the tail must go first: erasing the front would shift the
    // bytes and make the view's position wrong. For "  ab " the view starts at 2 with length 2;
    // erasing from 4 leaves "  ab", and erasing the first 2 bytes leaves "ab".
    const std::string_view kept = Whitespace::trimmed(text);
    if (kept.size() == text.size()) return;
    text.erase(static_cast<std::size_t>(kept.data() + kept.size() - text.data()));
    text.erase(0, static_cast<std::size_t>(kept.data() - text.data()));
}

// Whether `text` has more than `limit` characters, without counting past the limit. Every
// character takes a byte or more, so a text of no more bytes than the limit is not counted.
bool longerThan(std::string_view text, std::size_t limit) {
    // With a limit of 80, a text of 45 two-byte characters has 90 bytes and passes the first test,
    // but its prefix is the whole text, so it is not too long.
    return text.size() > limit && Graphemes::prefix(text, limit).size() < text.size();
}

}  // namespace

std::string NoteTemplate::limitsMessage() {
    using CountText::grouped;
    // The numbers come from the same constants that validatedForSaving checks, so the message
    // follows when a limit changes.
    return "Use up to " + grouped(maximumCount) + " templates. Each needs a name (" + grouped(maximumTitleLength) +
           " characters max) and an outline or writing guidance. Keep outlines under " + grouped(maximumOutlineLength) +
           " characters and guidance under " + grouped(maximumGuidanceLength) + ".";
}

NoteTemplate::NoteTemplate(UUID id, MeetingTemplate baseTemplate, std::string title, std::string outline,
                           std::string writingInstructions)
    : id(id), title(std::move(title)), outline(std::move(outline)), writingInstructions(std::move(writingInstructions)),
      baseTemplate_(baseTemplate) {}

NoteTemplate NoteTemplate::copying(MeetingTemplate preset) {
    return NoteTemplate(UUID::random(), preset, std::string(preset.title()) + " copy", std::string(preset.outline()),
                        std::string(preset.writingInstructions()));
}

std::string_view NoteTemplate::baseTemplateRawValue() const {
    return unknownBaseTemplate_ ? std::string_view(*unknownBaseTemplate_) : baseTemplate_.rawValue();
}

std::string NoteTemplate::displayTitle() const {
    // Trimmed a second time because the cut can fall right after a space between two words.
    const std::string_view shown =
        Whitespace::trimmed(Graphemes::prefix(Whitespace::trimmed(title), maximumTitleLength));
    return shown.empty() ? std::string("Untitled template") : std::string(shown);
}

std::optional<std::vector<NoteTemplate>> NoteTemplate::validatedForSaving(const std::vector<NoteTemplate>& templates) {
    if (templates.size() > maximumCount) {
        return std::nullopt;
    }
    std::vector<NoteTemplate> saved;
    saved.reserve(templates.size());
    std::unordered_set<UUID> ids;
    for (const NoteTemplate& edited : templates) {
        // A repeated id rejects the whole list, since dropping either template could lose an edit.
        if (!ids.insert(edited.id).second) {
            return std::nullopt;
        }
        // Works on a copy, so the caller's list keeps its text as typed.
        NoteTemplate copy = edited;
        for (std::string* text : {&copy.title, &copy.outline, &copy.writingInstructions}) trim(*text);
        saved.push_back(std::move(copy));
    }
    // The limits apply to the trimmed texts: a title of spaces alone counts as empty, and spaces
    // around an outline do not count towards its length. A text of exactly the maximum length
    // passes.
    for (const NoteTemplate& candidate : saved) {
        if (candidate.title.empty() || longerThan(candidate.title, maximumTitleLength) ||
            longerThan(candidate.outline, maximumOutlineLength) ||
            longerThan(candidate.writingInstructions, maximumGuidanceLength) ||
            (candidate.outline.empty() && candidate.writingInstructions.empty())) {
            return std::nullopt;
        }
    }
    return saved;
}

std::expected<NoteTemplate, JSONError> NoteTemplate::fromJSON(JSONElement element) {
    RecordReader reader(element);
    NoteTemplate noteTemplate(UUID(), MeetingTemplate::general, {}, {}, {});
    reader.required("id", noteTemplate.id);
    // Only the id is required. Leaving here on failure matters because the steps below need the
    // value to be an object.
    if (reader.failed()) {
        return std::move(reader).finish(std::move(noteTemplate));
    }
    // Three outcomes: a missing or wrongly typed member leaves the general preset, a known name
    // sets that preset, and any other text is kept beside general. A stored "standup" therefore
    // behaves as general but is written back as "standup".
    if (std::optional<std::string> base = RecordCoding::decodeLenient<std::string>(reader.object(), "baseTemplate")) {
        if (std::optional<MeetingTemplate> preset = MeetingTemplate::fromRawValue(*base)) {
            noteTemplate.baseTemplate_ = *preset;
        } else {
            noteTemplate.unknownBaseTemplate_ = std::move(*base);
        }
    }
    reader.lenient("title", noteTemplate.title, std::string());
    reader.lenient("outline", noteTemplate.outline, std::string());
    reader.lenient("writingInstructions", noteTemplate.writingInstructions, std::string());
    // The value is an object, so gathering its other keys cannot fail.
    reader.unknownFields(noteTemplateKeys(), noteTemplate.unknownFields);
    return std::move(reader).finish(std::move(noteTemplate));
}

void NoteTemplate::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, noteTemplateKeys());
    RecordCoding::encodeMember(writer, "id", id);
    writer.key("baseTemplate");
    writer.string(baseTemplateRawValue());
    RecordCoding::encodeMember(writer, "title", title);
    RecordCoding::encodeMember(writer, "outline", outline);
    RecordCoding::encodeMember(writer, "writingInstructions", writingInstructions);
    writer.endObject();
}

}  // namespace nolt
