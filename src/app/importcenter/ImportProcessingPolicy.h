// Which AI choices count as local for processing that must stay on this computer (automatic
// processing of imported meetings): a choice with a provider text this version does not know is
// never local, nor an Ollama model whose name says "cloud" in any letter case. The two errors
// are what such processing stops with. Pure: any thread.
#pragma once

#include <string_view>

#include "core/model/ModelChoice.h"

namespace nolt::ImportProcessingPolicy {

inline constexpr std::string_view pausedMessage =
    "Automatic processing stopped because the AI choices changed. Your audio and any completed transcript are saved. "
    "Choose on-device AI, or process this meeting manually to continue.";
inline constexpr std::string_view noteChangedMessage =
    "Your enhanced note changed while processing, so Nolt kept your edits. Your transcript and draft are saved. "
    "Review the note before choosing Update notes again.";

// No unknown provider text, and no Ollama model named as a cloud model.
bool localModel(const ModelChoice& choice);
// A speech engine on this computer or Ollama, and a local model.
bool allowsTranscription(const ModelChoice& choice);
// The platform's on-device writer, Ollama or the built-in writer, and a local model.
bool allowsWriting(const ModelChoice& choice);

}  // namespace nolt::ImportProcessingPolicy
