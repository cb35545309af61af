/*
 * Reads and writes a choice of provider and model as a JSON object, keeping a provider text it
 * does not recognise so that saving the choice again does not lose it.
 */
#include "core/model/ModelChoice.h"

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

std::expected<ModelChoice, JSONError> ModelChoice::fromJSON(JSONElement element) {
    RecordReader reader(element);
    std::string providerText;
    ModelChoice choice;
    reader.required("provider", providerText);
    reader.required("model", choice.model);
    // An unrecognised provider is not an error: provider_ keeps its default, and providerName()
    // returns the kept text when the choice is written.
    if (std::optional<AIProvider> provider = AIProvider::fromText(providerText)) {
        choice.provider_ = *provider;
    } else {
        choice.unknownProvider_ = std::move(providerText);
    }
    return std::move(reader).finish(std::move(choice));
}

void ModelChoice::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("provider");
    writer.string(providerName());
    RecordCoding::encodeMember(writer, "model", model);
    writer.endObject();
}

}  // namespace nolt
