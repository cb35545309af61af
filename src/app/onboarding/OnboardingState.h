// The first-run record kept in the library's "local/onboarding.json": where the first run stands
// (welcome screen, recording setup at a step, or done), the demo meetings this computer
// installed, the demo tour's card and the times setup was finished or skipped.
//
// Reading is tolerant key by key: a missing, damaged or unknown "stage" reads as done (a damaged
// or foreign file never sends an existing user back to the welcome screen); only a document
// that is not a JSON object fails. Keys this version does not know are kept in `unknownFields`
// and written back first, so the own keys win. A plain value: any thread.
#pragma once

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONError.h"
#include "core/json/RecordCoding.h"

namespace nolt {

enum class SetupStep { microphone, systemAudio, audioCheck, transcription };

std::string_view rawText(SetupStep step);
std::optional<SetupStep> nextStep(SetupStep step);
std::optional<SetupStep> previousStep(SetupStep step);

struct OnboardingState {
    enum class Stage { welcome, setup, done };

    Stage stage = Stage::welcome;
    SetupStep setupStep = SetupStep::microphone;
    // Back on the first setup step returns to the welcome screen.
    bool setupStartedFromWelcome = false;
    std::optional<Timestamp> setupCompletedAt;
    std::optional<Timestamp> skippedAt;
    // Oldest first, without repeats.
    std::vector<UUID> demoMeetingIDs;
    // The demo tour's card (0 to 3); none while no tour runs.
    std::optional<std::int64_t> tourStep;
    bool requestedSystemAudio = false;
    UnknownFields unknownFields;

    [[nodiscard]] static std::expected<OnboardingState, JSONError> decoded(std::string_view text);
    std::string encoded() const;
    bool operator==(const OnboardingState&) const = default;
};

std::string_view rawText(OnboardingState::Stage stage);

}  // namespace nolt
