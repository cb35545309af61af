// One piece of feedback as the window hands it over (FeedbackDraft), and the record that travels
// to the feedback server (FeedbackSubmission): its report id, the draft's texts, the trimmed
// reply address and the diagnostics archive in standard Base64. Plain values; any thread.
#pragma once

#include <optional>
#include <string>

#include "core/base/UUID.h"

namespace nolt {

struct FeedbackDraft {
    // "Problem", "Idea" or "Question".
    std::string kind;
    std::string version;
    std::string build;
    std::string message;
    // As typed; may be blank.
    std::string replyTo;
    bool includeDiagnostics = false;

    bool operator==(const FeedbackDraft&) const = default;
};

struct FeedbackSubmission {
    UUID id;
    std::string kind;
    std::string version;
    std::string build;
    std::string message;
    std::optional<std::string> replyTo;
    // Base64 of the archive.
    std::optional<std::string> diagnostics;

    // The compact JSON object of the request body: "id" (upper-case UUID text), "kind",
    // "version", "build", "message" and, when present, "replyTo" and "diagnostics".
    std::string json() const;

    bool operator==(const FeedbackSubmission&) const = default;
};

}  // namespace nolt
