// Runs a reading tool (ffprobe, pandoc, pdfinfo, pdftotext) to its end and gives its standard
// output; a tool that cannot start or fails fails the test.
#pragma once

#include <string>
#include <vector>

namespace nolt::test {

std::string toolOutput(const std::string& program, std::vector<std::string> arguments);

}  // namespace nolt::test
