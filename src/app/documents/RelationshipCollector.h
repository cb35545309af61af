// Collects a package's relationships: the target of every "Relationship" element with an "Id"
// and a "Target" whose "TargetMode" is not "External"; a later identifier replaces an earlier.
//
// One collector per part; one thread.
#pragma once

#include "app/documents/XMLEventHandler.h"

#include <map>
#include <string>

namespace nolt {

class RelationshipCollector final : public XMLEventHandler {
public:
    std::map<std::string, std::string, std::less<>> targets;

    void elementStarted(std::string_view name, std::span<const Attribute> attributes) override;
    void charactersFound(std::string_view) override {}
    void elementEnded(std::string_view) override {}
};

}  // namespace nolt
