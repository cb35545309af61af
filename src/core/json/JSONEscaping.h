// The string spelling of JSONWriter: a text as a quoted JSON string, escaped as the writer's
// header describes. Kept apart from the writer because it reads texts in vector blocks, so the
// writer itself reads as plain structure. For JSONWriter, and for readers that make a JSON text
// from pieces of another. Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::JSONEscaping {

// Appends `text` quoted and escaped ("/" as "\/" when `escapeSlashes`), or returns false and
// appends nothing when the text is not valid UTF-8.
bool appendString(std::string& out, std::string_view text, bool escapeSlashes);

// Appends `text`, which the caller knows needs no escape and is valid UTF-8 (an identifier's
// characters), quoted.
void appendQuoted(std::string& out, std::string_view text);

}  // namespace nolt::JSONEscaping
