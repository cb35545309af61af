// The refusal of an assistant change request: one English sentence addressed to the assistant,
// raised by validation and by the applier; it becomes the reason of a rejected result.
// Plain value; any thread.
#pragma once

#include <string>

namespace nolt {

struct AssistantRequestRejection {
    std::string reason;

    const std::string& message() const { return reason; }
    bool operator==(const AssistantRequestRejection&) const = default;
};

}  // namespace nolt
