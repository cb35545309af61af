/*
 * Lowercases the tag, then looks for "cloud" anywhere in it.
 */
#include "app/ai/OllamaModel.h"

#include "core/text/CaseMapping.h"

namespace nolt {

bool OllamaModel::isCloudTag(std::string_view tag) {
    return CaseMapping::lowercased(tag).find("cloud") != std::string::npos;
}

}  // namespace nolt
