// Text helpers around a chat model: which chat family a model belongs to (from its
// architecture and chat template), the prompt layout used when llama.cpp cannot apply the
// model's own template, the family's assistant prefix and stop strings, and the clean-up of a
// finished answer (reasoning blocks, channel markers, end markers).
// Pure functions: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::ChatFormatting {

enum class Family { gemma4, gemma, qwen, gptOSS, chatML, llama3, generic };

// The family's name ("gemma4", "gemma", "qwen", "gptOSS", "chatML", "llama3", "generic"), and
// the family of a name (none for any other text).
std::string_view rawValue(Family family);
std::optional<Family> familyNamed(std::string_view rawValue);

// The family of a model: the architecture is compared lower-cased, the template as it is.
Family family(std::string_view architecture, std::string_view chatTemplate);

// The system text to send: gpt-oss models get a low reasoning effort in front of it.
std::string system(std::string_view systemText, Family family);

// The whole prompt for one system and one user message in the family's layout, ending where
// the assistant's answer begins.
std::string fallbackPrompt(std::string_view systemText, std::string_view userText, Family family);

// Text appended to every finished prompt: an empty thinking block for Qwen models whose
// template knows thinking, else nothing.
std::string assistantPrefix(Family family, std::string_view chatTemplate);

// The family's own stop strings (none for generic).
std::vector<std::string> extraStops(Family family);

// The answer within a whole generated text: the final channel of gpt-oss output, without
// thought channels, end markers and thinking blocks, trimmed.
std::string cleanOutput(std::string_view generated);

}  // namespace nolt::ChatFormatting
