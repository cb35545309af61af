// What the library list and the meeting detail say about a meeting whose last write failed
// (MeetingStore::unsaved): a short label for the row, and the sentence for the detail naming
// why and that Nolt tries again. Pure functions; any thread.
#pragma once

#include "core/storage/StorageError.h"

#include <string>
#include <string_view>

namespace nolt::UnsavedMeetingText {

inline constexpr std::string_view label = "Not saved";

std::string sentence(const StorageError& error);

}  // namespace nolt::UnsavedMeetingText
