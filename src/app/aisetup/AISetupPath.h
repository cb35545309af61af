// The three ways of running AI that the AI setup offers (on this computer, through a
// subscription the person has, with their own API key), the path a writing provider belongs
// to, each path's title, and the one sentence each path promises about the person's data.
// Plain values and pure functions; any thread.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/AIProvider.h"
#include "core/model/ModelChoice.h"

namespace nolt {

enum class AISetupPath { onThisComputer, subscription, apiKey };

namespace AISetupPaths {

inline constexpr std::array all{AISetupPath::onThisComputer, AISetupPath::subscription, AISetupPath::apiKey};

struct Promise {
    std::string text;
    // Everything named stays on this computer.
    bool local = false;
    bool operator==(const Promise&) const = default;
};

// "onThisComputer", "subscription", "apiKey": the names views and tests use.
std::string_view name(AISetupPath path);
std::optional<AISetupPath> named(std::string_view name);
std::string_view title(AISetupPath path);
// The path of a writing provider: apiKey for the four key providers, subscription for the two
// subscription tools, onThisComputer for every other provider.
AISetupPath of(AIProvider writingProvider);
Promise promise(AISetupPath path, const ModelChoice& transcription, const std::optional<ModelChoice>& localWriter);

}  // namespace AISetupPaths

}  // namespace nolt
