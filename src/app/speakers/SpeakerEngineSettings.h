// What the Recording tab's "Find speakers" section shows for the stored choice of speaker
// model: the choices, the explanation of the chosen one, one row per model with where it is,
// and which model Find speakers will use. Only the models this computer can run are offered
// or listed (here, Nolt's own voice clustering, the standard model); nothing offers to
// download a model that cannot be had here. A stored choice of such a model still shows, as
// unavailable, since Find speakers tries it.
//
// Pure: any thread.
#pragma once

#include <string>
#include <vector>

#include "app/speech/SpeakerEngine.h"

namespace nolt {

struct SpeakerEngineSettings {
    struct Row {
        std::string name;
        std::string status;
        bool available = false;
        bool operator==(const Row&) const = default;
    };

    std::vector<std::string> options;
    int index = 0;
    std::string explanation;
    std::vector<Row> rows;
    std::string footnote;

    bool operator==(const SpeakerEngineSettings&) const = default;

    static SpeakerEngineSettings of(SpeakerEnginePreference preference);
    // The choice at a position of the `options` shown for the stored choice `stored`.
    static SpeakerEnginePreference preferenceAt(int index, SpeakerEnginePreference stored);

    static constexpr std::string_view title = "Find speakers";
    static constexpr std::string_view pickerLabel = "Speaker model";
};

}  // namespace nolt
