/*
 * Holds the ready-made disclosure messages and fills in a message for one meeting. The casual
 * preset shares its text with the default message of the preferences, and render falls back to it
 * when a message is blank.
 */
#include "core/retention/ConsentDisclosure.h"

#include "core/model/Meeting.h"
#include "core/retention/RetentionDefaults.h"
#include "core/text/Whitespace.h"

namespace nolt::ConsentDisclosure {

const Preset Preset::casual{"casual", "Casual", RetentionDefaults::ConsentPreferences::messageTemplate};
const Preset Preset::formal{
    "formal", "Formal",
    "For transparency, I am recording the audio of this meeting so that I can take accurate notes. The recording is "
    "saved on my computer. Please tell me now if you would prefer not to be recorded."};
const Preset Preset::customerFacing{
    "customerFacing", "Customer-facing",
    "Before we start: I record my calls so I can focus on our conversation instead of typing notes. The recording is "
    "kept privately on my computer. If you'd rather I didn't record, just say so and I'll stop."};

const std::array<Preset, 3>& Preset::allCases() {
    static const std::array<Preset, 3> presets{casual, formal, customerFacing};
    return presets;
}

// The comparison is exact and minds case: "formal" finds the preset, "Formal" does not.
std::optional<Preset> Preset::fromRawValue(std::string_view rawValue) {
    for (const Preset& preset : allCases()) {
        if (preset.id == rawValue) return preset;
    }
    return std::nullopt;
}

std::string render(std::string_view messageTemplate, std::string_view meetingTitle) {
    std::string_view text = Whitespace::trimmed(messageTemplate);
    if (text.empty()) text = Preset::casual.text;
    std::string_view title = Whitespace::trimmed(meetingTitle);
    // The title is compared after trimming, so "Untitled meeting" with spaces around it also
    // becomes "this meeting".
    std::string_view name = title.empty() || title == Meeting::untitled ? std::string_view("this meeting") : title;
    std::string out;
    // Enough for one placeholder; with several and a long name the string may still grow.
    out.reserve(text.size() + name.size());
    // With "Recording {meeting}." and the title "Standup", the placeholder is found at 10,
    // "Recording " and "Standup" are appended, the search goes on at 19, and the last round
    // appends ".".
    for (std::size_t at = 0;;) {
        std::size_t found = text.find(meetingPlaceholder, at);
        if (found == std::string_view::npos) {
            out.append(text.substr(at));
            return out;
        }
        out.append(text.substr(at, found - at)).append(name);
        // The search moves on in the template, not in the result, so a title that itself contains
        // "{meeting}" is not replaced again.
        at = found + meetingPlaceholder.size();
    }
}

std::optional<std::string> providerNote(const ModelChoice& transcription) {
    if (!transcription.provider().sendsDataOffDevice()) return std::nullopt;
    std::string note = "Your transcription engine (";
    note.append(transcription.providerName());
    note.append(") receives the audio to transcribe it. You may want to mention that in your disclosure.");
    return note;
}

}  // namespace nolt::ConsentDisclosure
