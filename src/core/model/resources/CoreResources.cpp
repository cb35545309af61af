#include "core/model/resources/CoreResources.h"

namespace nolt {

namespace resources {
// Defined in the resource's own source file below this folder.
extern const std::string_view useCasesJSON;
}  // namespace resources

std::optional<std::string_view> CoreResources::named(std::string_view name) {
    if (name == "use-cases.json") {
        return resources::useCasesJSON;
    }
    return std::nullopt;
}

}  // namespace nolt
