// One answer of the chosen writing model for a meeting's own AI features (a rewrite, a
// question): the system's on-device writer for its provider, else the app's AI service.
//
// Threads: the main loop's thread; the writer's work runs elsewhere.
#pragma once

#include <expected>
#include <string>

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "app/ai/MeetingAIService.h"
#include "core/async/Task.h"
#include "core/model/ModelChoice.h"

namespace nolt::WriterAnswer {

Task<std::expected<AIResult, AIError>> of(MeetingAIService& ai, std::string instructions, std::string user,
                                          ModelChoice choice);

}  // namespace nolt::WriterAnswer
