// Drafts for a test or benchmark that never starts notes: none is made, as while the library is
// busy. Main thread.
#pragma once

#include <optional>

#include "app/assistant/DraftMeetings.h"

namespace nolt::test {

class NoDraftMeetings final : public DraftMeetings {
public:
    std::optional<UUID> createDraft() override { return std::nullopt; }
};

}  // namespace nolt::test
