// What the library list and the meeting detail say about a meeting whose last write failed
// (MeetingStore::unsaved): a short label for the row, and the sentence for the detail naming
// why and that Nolt tries again. cause() sorts the failure the same way for every text that
// names it. Pure functions; any thread.
#pragma once

#include "core/storage/StorageError.h"

#include <string>
#include <string_view>

namespace nolt::UnsavedMeetingText {

inline constexpr std::string_view label = "Not saved";

enum class Cause {
    full,      // no space left (or the quota is used up): freeing space lets it be written
    denied,    // the library folder may not be written: making it writable does
    file,      // another refusal of the files layer, which a later try may get past
    document,  // a document left alone on purpose (newer or damaged): trying again changes nothing
};

Cause cause(const StorageError& error);

std::string sentence(const StorageError& error);

}  // namespace nolt::UnsavedMeetingText
