// The clean-up every calendar source applies to the texts it delivers. Free functions; any
// thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nolt::CalendarText {

// The text without white space and line breaks at both ends; absent when nothing is left or
// nothing was given.
std::optional<std::string> clean(std::optional<std::string_view> text);

}  // namespace nolt::CalendarText
