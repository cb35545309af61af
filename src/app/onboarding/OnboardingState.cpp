/*
 * Turns the onboarding record into JSON text and back, using two tables that pair stages and setup
 * steps with their stored texts. decoded fails on text that doesn't parse, but replaces a missing
 * or unknown stage or step with a default. Fields it doesn't know travel in unknownFields and are
 * written back by encoded, so loading and saving keeps them.
 */
#include "app/onboarding/OnboardingState.h"

#include <algorithm>
#include <array>

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "core/json/SchemaVersion.h"

namespace nolt {

namespace {

// These texts are the stored form: after renaming one, files that hold the old text fall back to
// the default in decoded.
constexpr std::array<std::pair<OnboardingState::Stage, std::string_view>, 3> stages{
    {{OnboardingState::Stage::welcome, "welcome"},
     {OnboardingState::Stage::setup, "setup"},
     {OnboardingState::Stage::done, "done"}}};
constexpr std::array<std::pair<SetupStep, std::string_view>, 4> steps{{{SetupStep::microphone, "microphone"},
                                                                       {SetupStep::systemAudio, "systemAudio"},
                                                                       {SetupStep::audioCheck, "audioCheck"},
                                                                       {SetupStep::transcription, "transcription"}}};

// Gives none both for absent text and for text without a row; the caller chooses the fallback.
template <class Enum, std::size_t N>
std::optional<Enum> fromRaw(const std::array<std::pair<Enum, std::string_view>, N>& table,
                            const std::optional<std::string>& text) {
    for (const auto& [value, raw] : table) {
        if (text && *text == raw) return value;
    }
    return std::nullopt;
}

// The value must have a row in the table, because the search result is dereferenced directly. A
// new enumerator therefore needs its row before it is encoded.
template <class Enum, std::size_t N>
std::string_view toRaw(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    return std::ranges::find(table, value, &std::pair<Enum, std::string_view>::first)->second;
}

// Both decoded and encoded use this set to tell the record's own fields from foreign ones. A new
// member needs its key here as well as a line in each of them.
const KnownKeys& onboardingStateKeys() {
    static const KnownKeys keys{"schemaVersion",       "stage",     "setupStep",      "setupStartedFromWelcome",
                                "setupCompletedAt",    "skippedAt", "demoMeetingIDs", "tourStep",
                                "requestedSystemAudio"};
    return keys;
}

}  // namespace

std::string_view rawText(SetupStep step) { return toRaw(steps, step); }
std::string_view rawText(OnboardingState::Stage stage) { return toRaw(stages, stage); }

// Steps by number, so the enumerators must be consecutive and in setup order: microphone gives
// systemAudio, and transcription gives none. A step added at the end has to replace transcription
// in this check.
std::optional<SetupStep> nextStep(SetupStep step) {
    if (step == SetupStep::transcription) return std::nullopt;
    return static_cast<SetupStep>(static_cast<int>(step) + 1);
}

std::optional<SetupStep> previousStep(SetupStep step) {
    if (step == SetupStep::microphone) return std::nullopt;
    return static_cast<SetupStep>(static_cast<int>(step) - 1);
}

std::expected<OnboardingState, JSONError> OnboardingState::decoded(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return std::unexpected(document.error());
    RecordReader reader(document->root());
    OnboardingState state;
    std::optional<std::string> stage;
    std::optional<std::string> step;
    reader.lenient("stage", stage);
    reader.lenient("setupStep", step);
    // An unknown stage counts as done, so a damaged value doesn't bring back the welcome screen.
    state.stage = fromRaw(stages, stage).value_or(Stage::done);
    state.setupStep = fromRaw(steps, step).value_or(SetupStep::microphone);
    reader.lenient("setupStartedFromWelcome", state.setupStartedFromWelcome, false);
    reader.lenient("setupCompletedAt", state.setupCompletedAt);
    reader.lenient("skippedAt", state.skippedAt);
    // One unreadable identifier drops the whole list, as the library's other readers do.
    std::optional<std::vector<UUID>> ids;
    reader.lenient("demoMeetingIDs", ids);
    for (const UUID& id : ids.value_or(std::vector<UUID>{})) {
        // Repeats are dropped and the order is kept: A, B, A becomes A, B. The order matters
        // because demoMeetingID takes the last id as the newest.
        if (std::ranges::find(state.demoMeetingIDs, id) == state.demoMeetingIDs.end())
            state.demoMeetingIDs.push_back(id);
    }
    // Not range-checked here; a value outside the tour's cards is left to DemoTourCard's defaults.
    reader.lenient("tourStep", state.tourStep);
    reader.lenient("requestedSystemAudio", state.requestedSystemAudio, false);
    reader.unknownFields(onboardingStateKeys(), state.unknownFields);
    return std::move(reader).finish(std::move(state));
}

std::string OnboardingState::encoded() const {
    JSONWriter writer;
    writer.beginObject();
    RecordCoding::encodeUnknownFields(writer, unknownFields, onboardingStateKeys());
    RecordCoding::encodeMember(writer, "schemaVersion", SchemaVersion::current);
    RecordCoding::encodeMember(writer, "stage", std::string(rawText(stage)));
    RecordCoding::encodeMember(writer, "setupStep", std::string(rawText(setupStep)));
    RecordCoding::encodeMember(writer, "setupStartedFromWelcome", setupStartedFromWelcome);
    RecordCoding::encodeMember(writer, "setupCompletedAt", setupCompletedAt);
    RecordCoding::encodeMember(writer, "skippedAt", skippedAt);
    RecordCoding::encodeMember(writer, "demoMeetingIDs", demoMeetingIDs);
    RecordCoding::encodeMember(writer, "tourStep", tourStep);
    RecordCoding::encodeMember(writer, "requestedSystemAudio", requestedSystemAudio);
    writer.endObject();
    // If the writer fails, the result is an empty object; the caller gets no error and would save
    // that text.
    return std::move(writer).finish().value_or("{}");
}

}  // namespace nolt
