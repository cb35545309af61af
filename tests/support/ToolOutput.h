// Runs a reading tool (ffprobe, pandoc, pdfinfo, pdftotext) to its end and gives its standard
// output; empty when it cannot start, fails or runs past a minute, so the caller's checks of
// what it read fail.
#pragma once

#include <string>
#include <vector>

namespace nolt::test {

std::string toolOutput(const std::string& program, std::vector<std::string> arguments);

}  // namespace nolt::test
