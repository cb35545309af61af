// Small text rules that several note documents and exports share. Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::NoteText {

// Every line feed replaced by a space (other line breaks stay).
std::string withLineFeedsAsSpaces(std::string_view text);

}  // namespace nolt::NoteText
