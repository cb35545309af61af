// The assistant side's access to a meeting's tag list: the add_tag change and its undo read and
// write tags only through here, so both apply the tag list rule (each tag normalised, empty ones
// dropped, later spellings of a tag already kept dropped) the way the meeting stores them.
// Free functions over the meeting value; any thread.
#pragma once

#include "core/model/Meeting.h"

#include <string>
#include <vector>

namespace nolt::AssistantTagAdapter {

// Meetings of this version always carry tags.
inline constexpr bool isSupported = true;

const std::vector<std::string>& tags(const Meeting& meeting);

// Stores `tags` under the tag list rule; the meeting's list changes only when the result differs.
void setTags(const std::vector<std::string>& tags, Meeting& meeting);

}  // namespace nolt::AssistantTagAdapter
