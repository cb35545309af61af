// A DiagnosticMirror for tests: keeps every line it is sent, with its category and level.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/diagnostics/DiagnosticMirror.h"

namespace nolt::test {

class CapturingMirror final : public DiagnosticMirror {
public:
    struct Message {
        DiagnosticCategory category;
        DiagnosticLevel level;
        std::string line;
        bool operator==(const Message&) const = default;
    };

    void send(DiagnosticCategory category, DiagnosticLevel level, std::string_view line) override {
        std::lock_guard lock(mutex_);
        messages_.push_back({category, level, std::string(line)});
    }

    std::vector<Message> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Message> messages_;
};

}  // namespace nolt::test
