// Collects the slide or sheet list of a presentation or workbook: for every element with the
// chosen local name ("sldId" or "sheet"), its relationship identifier (the attribute "r:id",
// else "id"; an element with neither is left out) and its "name" when present, in document
// order.
//
// One collector per part; one thread.
#pragma once

#include "app/documents/XMLEventHandler.h"

#include <optional>
#include <string>
#include <vector>

namespace nolt {

class PartReferenceCollector final : public XMLEventHandler {
public:
    struct Reference {
        std::string id;
        std::optional<std::string> name;
    };

    explicit PartReferenceCollector(std::string itemName) : itemName_(std::move(itemName)) {}

    std::vector<Reference> references;

    void elementStarted(std::string_view name, std::span<const Attribute> attributes) override;
    void charactersFound(std::string_view) override {}
    void elementEnded(std::string_view) override {}

private:
    std::string itemName_;
};

}  // namespace nolt
