// Small text rules that several note documents and exports share. Free functions; any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::NoteText {

// Every line feed replaced by a space (other line breaks stay).
std::string withLineFeedsAsSpaces(std::string_view text);

// The first character of each word upper-cased and the rest lower-cased (root locale), words
// being the runs between white space: "call audio" gives "Call Audio".
std::string capitalized(std::string_view text);

}  // namespace nolt::NoteText
