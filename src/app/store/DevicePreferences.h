// The settings of this machine alone, the library's "local/device-settings.json": which
// providers and models write, transcribe and compare notes, with their prices, the
// transcription language, the command-line tool paths, and the capture, speaker and call
// detection switches.
//
// The fresh defaults keep everything on this machine: the built-in writer writes, the local
// speech model transcribes. A stored choice whose provider this version does not know is
// replaced by the default in memory and written back as it was read, until the person picks
// another choice; top-level keys this version does not know are kept and written back first.
//
// Reading (fromJSON): the three choices and the prices and tool paths strictly (absent or null
// gives the default, anything unusable fails the document), "transcriptionLanguage" only when
// no system speech engine is chosen (which keeps its language in the choice's model text), the
// switches leniently (anything unusable gives the default; an engine text that names no case
// reads as automatic). "schemaVersion" is written as 2 and never read. A plain value: any
// thread.
#pragma once

#include "app/store/CallDetectionPreferences.h"
#include "app/store/SpeakerEnginePreference.h"
#include "app/store/SystemAudioEngine.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/KnownKeys.h"
#include "core/json/RecordCoding.h"
#include "core/model/ModelChoice.h"
#include "core/model/PriceProfile.h"
#include "core/model/TranscriptionLanguage.h"

#include <expected>
#include <functional>
#include <map>
#include <string>

namespace nolt {

class DevicePreferences {
public:
    // A stored choice whose provider this version does not know, and the default it gave way to.
    struct UnknownChoice {
        ModelChoice original;
        ModelChoice fallback;
        bool operator==(const UnknownChoice&) const = default;
    };

    // The defaults, each fixed for the life of the process: the built-in writer with its
    // model (this platform has no system language model to prefer), the local speech model
    // "v2", and Anthropic's "claude-opus-5" for comparisons.
    static const ModelChoice& defaultWriting();
    static const ModelChoice& defaultTranscription();
    static const ModelChoice& defaultComparison();

    // The fifteen keys the document carries besides "schemaVersion", in their written order.
    static const KnownKeys& deviceKeys();

    ModelChoice writing = defaultWriting();
    ModelChoice transcription = defaultTranscription();
    // The language used while no system speech engine is chosen.
    TranscriptionLanguage storedLanguage = TranscriptionLanguage::automatic();
    PriceProfile writingPrice;
    PriceProfile transcriptionPrice;
    ModelChoice comparison = defaultComparison();
    PriceProfile comparisonPrice;
    std::string claudeCLIPath;
    std::string codexCLIPath;
    SystemAudioEngine systemAudioEngine = SystemAudioEngine::automatic;
    bool reduceMicEcho = false;
    bool showRecordingIndicator = true;
    SpeakerEnginePreference speakerEngine = SpeakerEnginePreference::automatic;
    bool whisperVocabularyBoosting = true;
    CallDetectionPreferences callDetection;
    UnknownFields unknownFields;
    // By key ("writing", "transcription", "comparison").
    std::map<std::string, UnknownChoice, std::less<>> unknownChoices;

    // The transcription choice is one of the system's speech engines (onDevice, systemSpeechAnalyzer).
    bool systemSpeechChosen() const;
    // The language in force: the choice's model text read as a language for a system speech
    // engine, else storedLanguage.
    TranscriptionLanguage effectiveLanguage() const;

    [[nodiscard]] static std::expected<DevicePreferences, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    // The members alone, for a writer inside an object (the combined settings form).
    void encodeMembers(JSONWriter& writer) const;
    bool operator==(const DevicePreferences&) const = default;

private:
    // The choice to write for `key`: the unknown original while the default it gave way to is
    // still the current choice, else the current choice.
    const ModelChoice& storedChoice(std::string_view key, const ModelChoice& current) const;
};

}  // namespace nolt
