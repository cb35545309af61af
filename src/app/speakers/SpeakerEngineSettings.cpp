/*
 * Builds the speaker model section from the stored preference and from which models are present.
 * choices() fixes the picker's order for both directions: of() turns the stored preference into an
 * index, and preferenceAt() turns an index back into a preference. Both must therefore be given
 * the same stored preference. Nothing is cached; model presence is asked again on each call.
 */
#include "app/speakers/SpeakerEngineSettings.h"

#include "app/speech/LocalSpeakerDiarizer.h"

namespace nolt {

namespace {

bool nemotronHere() { return LocalSpeakerDiarizer::modelIsDownloaded(SpeakerEngine::nemotron3); }

// Only the models this computer can run are offered, and a stored choice of another, so that
// the picker shows what Find speakers will try.
std::vector<SpeakerEnginePreference> choices(SpeakerEnginePreference stored) {
    // The positions depend on this test. Without the Nemotron model, position 1 is the standard
    // model when Automatic is stored, but Nemotron 3 when that is stored.
    if (nemotronHere() || stored == SpeakerEnginePreference::nemotron3) {
        return {SpeakerEnginePreference::automatic, SpeakerEnginePreference::nemotron3,
                SpeakerEnginePreference::offlineVBx};
    }
    return {SpeakerEnginePreference::automatic, SpeakerEnginePreference::offlineVBx};
}

// The texts are literals, so the returned view stays valid after the call.
std::string_view explanationOf(SpeakerEnginePreference preference) {
    switch (preference) {
        case SpeakerEnginePreference::automatic:
            // This text names the engine by itself, without asking engineFor(), so a change to
            // what Automatic resolves to has to be made here too.
            if (nemotronHere()) {
                return "Uses NVIDIA Nemotron 3, which tells apart up to eight voices. It runs on this computer; your "
                       "audio never leaves it.";
            }
            return "Uses Nolt's own voice separation, which needs no download. It runs on this computer; your audio "
                   "never leaves it.";
        case SpeakerEnginePreference::nemotron3:
            if (nemotronHere()) {
                return "NVIDIA's newer model tells apart up to eight voices. It runs on this computer and keeps "
                       "nothing after the meeting.";
            }
            return "NVIDIA's newer model tells apart up to eight voices. Its model is not available on this computer, "
                   "so Find speakers cannot run with it here. Choose Automatic or Standard (VBx).";
        case SpeakerEnginePreference::offlineVBx:
            return "Nolt's own voice separation, which needs no download. It runs on this computer and keeps nothing "
                   "after the meeting.";
    }
    return "";
}

}  // namespace

SpeakerEnginePreference SpeakerEngineSettings::preferenceAt(int index, SpeakerEnginePreference stored) {
    const std::vector<SpeakerEnginePreference> offered = choices(stored);
    // An index outside the choices, such as the -1 of an empty selection, gives Automatic.
    return index >= 0 && index < static_cast<int>(offered.size()) ? offered[static_cast<std::size_t>(index)]
                                                                  : SpeakerEnginePreference::automatic;
}

SpeakerEngineSettings SpeakerEngineSettings::of(SpeakerEnginePreference preference) {
    const std::vector<SpeakerEnginePreference> offered = choices(preference);
    SpeakerEngineSettings section;
    for (std::size_t position = 0; position < offered.size(); ++position) {
        section.options.emplace_back(settingsLabel(offered[position]));
        // The preference is found in each case, because choices() adds Nemotron 3 whenever it is
        // the stored one and holds the other two anyway.
        if (offered[position] == preference) section.index = static_cast<int>(position);
    }
    section.explanation = explanationOf(preference);
    // Rows go by engine, not by preference, so Automatic has none, and a stored model that is
    // absent shows in the picker without a row.
    for (SpeakerEngine engine : {SpeakerEngine::nemotron3, SpeakerEngine::offlineVBx}) {
        if (!LocalSpeakerDiarizer::modelIsDownloaded(engine)) continue;
        section.rows.push_back(
            {.name = std::string(displayName(engine)), .status = "On this computer", .available = true});
    }
    // The footnote names the engine a run would use, so for Automatic it tells the user which
    // model that means. The ending changes when that engine is absent.
    const SpeakerEngine effective = engineFor(preference, nemotronHere());
    section.footnote =
        "Find speakers runs on this computer and keeps no voiceprints. With the current choice it uses " +
        std::string(displayName(effective)) +
        (LocalSpeakerDiarizer::modelIsDownloaded(effective) ? "." : ", which is not available here.");
    return section;
}

}  // namespace nolt
