// The checks and clean-ups the Settings window's save makes on its draft before the draft is
// stored, in this order, stopping at the first refusal: the note templates (trimmed, or refused
// with NoteTemplate::limitsMessage), a default template that names no template cleared, the
// vocabulary text parsed into at most maximumVocabularyTerms terms, the model ids and command-line paths trimmed,
// an empty writing, transcription or comparison model refused with a sentence naming it, and
// prices below zero or not a number set to 0. Pure; any thread.
#pragma once

#include "app/store/AppSettings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::SettingsSave {

inline constexpr std::size_t maximumVocabularyTerms = 100;
// The refusal of more terms, which states the limit.
std::string vocabularyMessage();
inline constexpr std::string_view missingWritingModel = "Enter a model ID for the notes writer.";
inline constexpr std::string_view missingTranscriptionModel = "Enter a model ID for the transcription engine.";
inline constexpr std::string_view missingComparisonModel = "Enter a model ID for the comparison model.";

// Prepares `draft` for storing, in place. Nothing when it may be stored, else the one sentence
// that says why not; the changes made before the refusal stay in `draft`.
std::optional<std::string> prepare(AppSettings& draft, std::string_view vocabularyText);

}  // namespace nolt::SettingsSave
