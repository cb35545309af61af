/*
 * Converts a recording choice to and from JSON and keeps it as one compact string in the defaults.
 * Loading and saving both check the remember setting first and do nothing when it is off. Failures
 * are not reported by the store: a load gives no choice, and a save leaves what was there.
 */
#include "app/pipeline/RecordingChoice.h"

#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<RecordingChoice, JSONError> RecordingChoice::fromJSON(JSONElement element) {
    RecordReader reader(element);
    RecordingChoice choice;
    // Mode and engine are read as text first, because each must then be matched to a known value.
    std::string mode;
    std::string engine;
    reader.required("mode", mode);
    reader.required("route", choice.route);
    reader.required("engine", engine);
    reader.required("reduceEcho", choice.reduceEcho);
    reader.required("systemAudioAllowed", choice.systemAudioAllowed);
    reader.required("osVersion", choice.osVersion);
    // Moves choice into the result, so mode and engine are set on read further down.
    std::expected<RecordingChoice, JSONError> read = std::move(reader).finish(std::move(choice));
    if (!read) return read;
    const std::optional<MeetingCaptureMode> knownMode = MeetingCaptureMode::fromText(mode);
    const std::optional<ResolvedSystemAudioEngine> knownEngine = resolvedSystemAudioEngineFromText(engine);
    // One unknown text rejects the whole record instead of falling back to a default mode or
    // engine.
    if (!knownMode || !knownEngine)
        return std::unexpected(
            JSONError{.code = JSONError::Code::typeMismatch, .path = {}, .expected = "a recording choice"});
    read->mode = *knownMode;
    read->engine = *knownEngine;
    return read;
}

// The six names must match those in fromJSON, which requires each of them.
void RecordingChoice::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "mode", std::string(mode.text()));
    RecordCoding::encodeMember(writer, "route", route);
    RecordCoding::encodeMember(writer, "engine", std::string(storedText(engine)));
    RecordCoding::encodeMember(writer, "reduceEcho", reduceEcho);
    RecordCoding::encodeMember(writer, "systemAudioAllowed", systemAudioAllowed);
    RecordCoding::encodeMember(writer, "osVersion", osVersion);
    writer.endObject();
}

namespace RecordingChoiceStore {

// A setting that was never stored counts as on.
bool isEnabled(const Defaults& defaults) { return defaults.get<bool>(rememberKey).value_or(true); }

std::optional<RecordingChoice> load(const Defaults& defaults) {
    if (!isEnabled(defaults)) return std::nullopt;
    const std::optional<std::string> stored = defaults.get<std::string>(choiceKey);
    if (!stored) return std::nullopt;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*stored);
    // Text that does not parse is treated like a choice that was never saved; it is not removed
    // here.
    if (!document) return std::nullopt;
    std::expected<RecordingChoice, JSONError> choice = RecordingChoice::fromJSON(document->root());
    if (!choice) return std::nullopt;
    return *choice;
}

void save(const RecordingChoice& choice, Defaults& defaults) {
    if (!isEnabled(defaults)) return;
    JSONWriter writer(JSONStyle::compact);
    choice.toJSON(writer);
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    // Returns before either key is touched, so a failed encoding keeps the earlier choice and the
    // review mark.
    if (!bytes) return;
    defaults.set(choiceKey, std::move(*bytes));
    // Cleared only after the new choice has been set.
    defaults.remove(needsReviewKey);
}

}  // namespace RecordingChoiceStore

}  // namespace nolt
