// The writer on the platform's on-device language model. Linux has no such model, so both
// operations report it unavailable with its sentence before doing anything; what the other
// local writers share of it is the text splitter `chunks`.
// Stateless: any thread.
#pragma once

#include "app/ai/AIError.h"
#include "app/ai/AIResult.h"
#include "core/async/Task.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::OnDeviceWriter {

// Notes of one meeting: always the unavailable sentence here.
Task<std::expected<AIResult, AIError>> write(std::string roughNotes, std::string transcript, std::string materials);
// One short answer: always the unavailable sentence here.
Task<std::expected<AIResult, AIError>> answerOnDevice(std::string instructions, std::string source);

// Trimmed, non-empty pieces of at most `limit` characters, each cut after the last white space
// in the second half of its piece where there is one; one empty text when nothing is left.
std::vector<std::string> chunks(std::string_view text, int64_t limit);

}  // namespace nolt::OnDeviceWriter
