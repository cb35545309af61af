/*
 * Translates speaker engines and preferences to and from their stored texts, gives their display
 * names, and resolves a preference to the engine to run. Engine texts go both ways through one
 * table, so writing and reading cannot drift apart. Unknown stored text gives no value, leaving
 * the default to the caller.
 */
#include "app/speech/SpeakerEngine.h"

#include <array>
#include <utility>

namespace nolt {

namespace {

// Changing a text here makes values stored under the old one unreadable. A new engine needs a row
// and a larger array size; without a row its stored text is empty.
constexpr std::array<std::pair<SpeakerEngine, std::string_view>, 4> kEngines{{
    {SpeakerEngine::offlineVBx, "offlineVBx"},
    {SpeakerEngine::lsEEND, "lsEEND"},
    {SpeakerEngine::sortformer, "sortformer"},
    {SpeakerEngine::nemotron3, "nemotron3"},
}};

template <class Enum, std::size_t N>
std::string_view textOf(const std::array<std::pair<Enum, std::string_view>, N>& table, Enum value) {
    for (const auto& [entry, text] : table) {
        if (entry == value) return text;
    }
    return {};
}

// The match is exact, including letter case: "LSEEND" does not find lsEEND.
template <class Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<std::pair<Enum, std::string_view>, N>& table, std::string_view text) {
    for (const auto& [entry, stored] : table) {
        if (stored == text) return entry;
    }
    return std::nullopt;
}

}  // namespace

std::string_view storedText(SpeakerEngine engine) { return textOf(kEngines, engine); }

std::optional<SpeakerEngine> speakerEngineFromStoredText(std::string_view text) { return valueOf(kEngines, text); }

std::string_view displayName(SpeakerEngine engine) {
    switch (engine) {
        case SpeakerEngine::offlineVBx: return "Standard (VBx)";
        case SpeakerEngine::lsEEND: return "LS-EEND";
        case SpeakerEngine::sortformer: return "NVIDIA Sortformer";
        case SpeakerEngine::nemotron3: return "NVIDIA Nemotron 3";
    }
    return {};
}

std::optional<SpeakerEnginePreference> speakerEnginePreferenceFromStoredText(std::string_view text) {
    // Reads by comparing with what storedText() writes for each preference. One left out of this
    // list could be stored but not read back.
    for (SpeakerEnginePreference preference : {SpeakerEnginePreference::automatic, SpeakerEnginePreference::nemotron3,
                                               SpeakerEnginePreference::offlineVBx}) {
        if (storedText(preference) == text) return preference;
    }
    return std::nullopt;
}

std::string_view settingsLabel(SpeakerEnginePreference preference) {
    switch (preference) {
        case SpeakerEnginePreference::automatic: return "Automatic (recommended)";
        case SpeakerEnginePreference::nemotron3: return "NVIDIA Nemotron 3";
        case SpeakerEnginePreference::offlineVBx: return "Standard (VBx)";
    }
    return {};
}

// Only the automatic preference looks at the download: nemotron3 when it is there, else
// offlineVBx. An explicit nemotron3 is returned even when not downloaded, so the caller has to
// handle that case.
SpeakerEngine engineFor(SpeakerEnginePreference preference, bool nemotron3Downloaded) {
    switch (preference) {
        case SpeakerEnginePreference::automatic:
            return nemotron3Downloaded ? SpeakerEngine::nemotron3 : SpeakerEngine::offlineVBx;
        case SpeakerEnginePreference::nemotron3: return SpeakerEngine::nemotron3;
        case SpeakerEnginePreference::offlineVBx: return SpeakerEngine::offlineVBx;
    }
    // Reached only by a value outside the enumerators above; it gets the same engine as automatic
    // without a download.
    return SpeakerEngine::offlineVBx;
}

}  // namespace nolt
