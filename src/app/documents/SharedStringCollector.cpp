/*
 * Gathers the text runs of a shared-string item into one buffer and stores it when the item
 * closes, so a string split into several formatted runs comes out whole.
 */
#include "app/documents/SharedStringCollector.h"

namespace nolt {

void SharedStringCollector::elementStarted(std::string_view name, std::span<const Attribute>) {
    const std::string_view local = localName(name);
    if (local == "si") {
        inItem_ = true;
        current_.clear();
    } else if (local == "t" && inItem_) {
        inText_ = true;
    }
}

void SharedStringCollector::charactersFound(std::string_view characters) {
    if (inText_) current_.append(characters);
}

void SharedStringCollector::elementEnded(std::string_view name) {
    const std::string_view local = localName(name);
    if (local == "t") {
        inText_ = false;
    } else if (local == "si") {
        // Cells refer to strings by position, so this push must happen for empty items as well.
        values.push_back(std::move(current_));
        current_.clear();
        inItem_ = false;
    }
}

}  // namespace nolt
