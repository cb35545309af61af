// Which provider and model perform a task, as stored in meetings, transcription records,
// comparisons, questions and this machine's settings. A choice read with a provider text this
// version does not know keeps that text (`unknownProvider`) and writes it back unchanged;
// meanwhile `provider` holds onDevice and means nothing. Assigning a provider drops the kept
// text.
//
// Stored as an object with exactly "provider" then "model", both required texts; other keys
// are dropped. Equal when provider, model and kept text are equal. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/model/AIProvider.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt {

class ModelChoice {
public:
    ModelChoice() = default;
    ModelChoice(AIProvider provider, std::string model) : model(std::move(model)), provider_(provider) {}

    // The model identifier as the provider knows it; any text, the empty one included.
    std::string model;

    AIProvider provider() const { return provider_; }
    void setProvider(AIProvider provider) {
        provider_ = provider;
        unknownProvider_.reset();
    }
    // The stored provider text when it names no provider of this version.
    const std::optional<std::string>& unknownProvider() const { return unknownProvider_; }

    // The text stored and compared for the provider: the kept text, else the provider's text.
    std::string_view providerName() const {
        return unknownProvider_ ? std::string_view(*unknownProvider_) : provider_.id();
    }

    [[nodiscard]] static std::expected<ModelChoice, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ModelChoice&) const = default;

private:
    AIProvider provider_ = AIProvider::onDevice;
    std::optional<std::string> unknownProvider_;
};

}  // namespace nolt
