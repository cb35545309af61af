// The pieces of stored relative paths and file names that the attachment and bundle rules
// judge. Texts are handled as bytes ("/" and "." are ASCII). Pure functions: any thread.
#pragma once

#include <string_view>
#include <vector>

namespace nolt::FileNameParts {

// The pieces between "/" characters, empty ones kept: "a//b" gives "a", "", "b".
std::vector<std::string_view> pieces(std::string_view path);

// What follows the last "/" (the whole text when there is none).
std::string_view lastComponent(std::string_view path);

// The extension of a file name: what follows its last ".", unless that "." begins the name
// (".hidden" has none); empty when there is no ".".
std::string_view extension(std::string_view name);

}  // namespace nolt::FileNameParts
