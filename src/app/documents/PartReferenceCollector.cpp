/*
 * Picks the elements with the wanted local name and records their relationship identifiers, in the
 * order they arrive, with a missing name kept distinct from an empty one.
 */
#include "app/documents/PartReferenceCollector.h"

namespace nolt {

void PartReferenceCollector::elementStarted(std::string_view name, std::span<const Attribute> attributes) {
    if (localName(name) != itemName_) return;
    // The prefixed attribute comes first because a "sldId" carries both: its plain "id" is a slide
    // number, not a relationship.
    std::optional<std::string_view> id = attribute(attributes, "r:id");
    if (!id) id = attribute(attributes, "id");
    if (!id) return;
    Reference reference{std::string(*id), std::nullopt};
    if (const auto itemName = attribute(attributes, "name")) reference.name = std::string(*itemName);
    references.push_back(std::move(reference));
}

}  // namespace nolt
