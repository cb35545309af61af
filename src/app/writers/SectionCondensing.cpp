/*
 * Builds the numbered text of one section and the running string of the sections' answers.
 */
#include "app/writers/SectionCondensing.h"

namespace nolt::SectionCondensing {

std::string sectionText(std::size_t number, std::size_t count, std::string_view section) {
    std::string text = "Section " + std::to_string(number) + " of " + std::to_string(count) + ":\n";
    text.append(section);
    return text;
}

void appendSummary(std::string& joined, std::size_t number, std::string_view answer) {
    // Tests the number, not joined, so summaries must be appended in order starting from 1.
    if (number > 1) joined += "\n\n";
    joined += "[Section " + std::to_string(number) + "] ";
    joined.append(answer);
}

}  // namespace nolt::SectionCondensing
