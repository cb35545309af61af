// The terms of a meeting invitation worth handing to transcription as vocabulary: capitalised
// names from the title, and the names, spellings, acronyms and products an invitation lists
// under a label in its description ("Spellings: Quorvex = Kwor-vex; Zentrik").
//
// A candidate is trimmed of white space and punctuation, must have 2 to 80 characters and 1
// to 4 words of letters, numbers and "-.+’'", no address, link or instruction word ("ignore",
// "system", "reveal" ...), and is kept once per case- and accent-folded form. At most 100
// lines of a description are read.
//
// A pure function over fixed word lists: any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt::CalendarInviteVocabulary {

// At most `limit` distinct terms: the title's first, in title order, then the description's.
std::vector<std::string> terms(std::optional<std::string_view> title, std::optional<std::string_view> details,
                               int limit = 40);

}  // namespace nolt::CalendarInviteVocabulary
