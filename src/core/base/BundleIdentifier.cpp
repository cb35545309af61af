/*
 * Builds derived names by appending a suffix to the fixed identifier.
 */
#include "core/base/BundleIdentifier.h"

namespace nolt::BundleIdentifier {

std::string followedBy(std::string_view suffix) {
    std::string text(value);
    text.append(suffix);
    return text;
}

}  // namespace nolt::BundleIdentifier
