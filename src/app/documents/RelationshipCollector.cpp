/*
 * Builds the lookup from relationship identifier to target, leaving out incomplete entries.
 */
#include "app/documents/RelationshipCollector.h"

namespace nolt {

void RelationshipCollector::elementStarted(std::string_view name, std::span<const Attribute> attributes) {
    // An external target lies outside the package. A missing "TargetMode" compares unequal to
    // "External", so such a relationship is kept.
    if (localName(name) != "Relationship" || attribute(attributes, "TargetMode") == "External") return;
    const auto id = attribute(attributes, "Id");
    const auto target = attribute(attributes, "Target");
    if (!id || !target) return;
    targets.insert_or_assign(std::string(*id), std::string(*target));
}

}  // namespace nolt
