// Where the last preparation of an on-device speech model version ("v2" or "v3") stands, as
// the recording setup page shows it: nothing asked since launch, preparing a version, that
// version ready (downloaded, prepared and loaded), or its failure with the error's sentence.
// A plain value.
#pragma once

#include <string>

namespace nolt {

struct WhisperPreparationState {
    enum class Kind { idle, preparing, ready, failed };

    Kind kind = Kind::idle;
    // The version, for every kind but idle.
    std::string model;
    // For failed.
    std::string message;

    static WhisperPreparationState preparing(std::string model) { return {Kind::preparing, std::move(model), {}}; }
    static WhisperPreparationState ready(std::string model) { return {Kind::ready, std::move(model), {}}; }
    static WhisperPreparationState failed(std::string model, std::string message) {
        return {Kind::failed, std::move(model), std::move(message)};
    }

    bool operator==(const WhisperPreparationState&) const = default;
};

}  // namespace nolt
