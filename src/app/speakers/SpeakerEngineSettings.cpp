#include "app/speakers/SpeakerEngineSettings.h"

#include <array>

#include "app/speech/LocalSpeakerDiarizer.h"

namespace nolt {

namespace {

constexpr std::array<SpeakerEnginePreference, 3> kChoices{
    SpeakerEnginePreference::automatic, SpeakerEnginePreference::nemotron3, SpeakerEnginePreference::offlineVBx};

std::string_view explanationOf(SpeakerEnginePreference preference) {
    switch (preference) {
        case SpeakerEnginePreference::automatic:
            return "Uses NVIDIA Nemotron 3 once its model is on this computer, and the standard model until then. Both "
                   "run on this computer; your audio never leaves it.";
        case SpeakerEnginePreference::nemotron3:
            return "NVIDIA's newer model tells apart up to eight voices. Its model is not available on this computer, so "
                   "Find speakers cannot run with it here.";
        case SpeakerEnginePreference::offlineVBx:
            return "Nolt's own voice separation, which needs no download. It runs on this computer and keeps nothing "
                   "after the meeting.";
    }
    return "";
}

}  // namespace

SpeakerEnginePreference SpeakerEngineSettings::preferenceAt(int index) {
    return index >= 0 && index < static_cast<int>(kChoices.size()) ? kChoices[static_cast<std::size_t>(index)]
                                                                    : SpeakerEnginePreference::automatic;
}

SpeakerEngineSettings SpeakerEngineSettings::of(SpeakerEnginePreference preference) {
    SpeakerEngineSettings section;
    for (std::size_t position = 0; position < kChoices.size(); ++position) {
        section.options.emplace_back(settingsLabel(kChoices[position]));
        if (kChoices[position] == preference) section.index = static_cast<int>(position);
    }
    section.explanation = explanationOf(preference);
    for (SpeakerEngine engine : {SpeakerEngine::nemotron3, SpeakerEngine::offlineVBx}) {
        const bool present = LocalSpeakerDiarizer::modelIsDownloaded(engine);
        section.rows.push_back({.name = std::string(displayName(engine)),
                                .status = present ? "On this computer" : "Not available on this computer",
                                .available = present});
    }
    const SpeakerEngine effective =
        engineFor(preference, LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine::nemotron3));
    section.footnote = "Find speakers runs on this computer and keeps no voiceprints. With the current choice it uses " +
                       std::string(displayName(effective)) +
                       (LocalSpeakerDiarizer::modelIsDownloaded(effective) ? "." : ", which is not available here.");
    return section;
}

}  // namespace nolt
