/*
 * Appends lines under a character budget that is checked before each one, so the last kept line
 * may overrun it.
 */
#include "app/documents/OfficeCollectedLines.h"

#include "core/text/Graphemes.h"

namespace nolt::OfficeCollectedLines {

void add(std::vector<std::string>& lines, std::size_t& stored, std::string line) {
    if (line.empty() || stored >= maximumCharacters) return;
    stored += Graphemes::count(line) + 1;
    lines.push_back(std::move(line));
}

}  // namespace nolt::OfficeCollectedLines
