// The texts a person pastes into a call's chat to say the call is recorded: three ready-made
// messages, the "{meeting}" placeholder for the meeting's name, rendering a message for one
// meeting, and the note shown when the transcription engine receives the audio off this
// machine. Pure functions: any thread.
#pragma once

#include "core/model/ModelChoice.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::ConsentDisclosure {

inline constexpr std::string_view meetingPlaceholder = "{meeting}";

struct Preset {
    std::string_view id;
    std::string_view title;
    std::string_view text;

    static const Preset casual;
    static const Preset formal;
    static const Preset customerFacing;

    // casual, formal, customerFacing.
    static const std::array<Preset, 3>& allCases();
    // The preset with this raw value; none for any other text.
    static std::optional<Preset> fromRawValue(std::string_view rawValue);

    bool operator==(const Preset& other) const { return id == other.id; }
};

// The message trimmed (the casual text when nothing remains) with every "{meeting}" replaced,
// in one pass, by the trimmed title, or by "this meeting" when the title is empty or the
// default "Untitled meeting".
std::string render(std::string_view messageTemplate, std::string_view meetingTitle);

// "Your transcription engine (<name>) receives the audio ..." for a provider that works off
// this machine; none for the others.
std::optional<std::string> providerNote(const ModelChoice& transcription);

}  // namespace nolt::ConsentDisclosure
