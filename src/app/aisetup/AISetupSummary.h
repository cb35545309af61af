// What the current pair of AI choices means for the person's data: the display name of the
// transcription choice and of the writing choice (the names other screens and messages reuse),
// one sentence on what leaves this computer and to whom, and the boundary card's two lists of
// what stays and what leaves. Plain values and pure functions; any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/model/ModelChoice.h"

namespace nolt {

struct AISetupSummary {
    // The built-in writer's display name of a model id.
    using BuiltInName = std::function<std::string(const std::string& modelID)>;

    std::string transcription;
    std::string notes;
    // No final full stop.
    std::string boundary;
    bool everythingLocal = false;
    bool audioLeaves = false;
    bool textLeaves = false;

    AISetupSummary(const ModelChoice& transcription, const ModelChoice& writing, const BuiltInName& builtInName);

    static std::string transcriptionName(const ModelChoice& choice);
    static std::string writingName(const ModelChoice& choice, const BuiltInName& builtInName);

    // The boundary card's zones, "On this computer" and "Leaves this computer".
    std::vector<std::string> inside() const;
    std::vector<std::string> outside() const;
    // The card's one accessible sentence.
    std::string accessibleLabel() const;

    bool operator==(const AISetupSummary&) const = default;
};

}  // namespace nolt
