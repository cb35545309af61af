// What the Recording tab's "Find speakers" section shows for the stored choice of speaker
// model: the choices, the explanation of the chosen one, one row per model with where it is,
// and which model Find speakers will use. On this computer only Nolt's own voice clustering
// (the standard model) runs; the NVIDIA model shows as unavailable and nothing offers to
// download a model that cannot be had here.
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
    // The choice at a position of `options`.
    static SpeakerEnginePreference preferenceAt(int index);

    static constexpr std::string_view title = "Find speakers";
    static constexpr std::string_view pickerLabel = "Speaker model";
};

}  // namespace nolt
