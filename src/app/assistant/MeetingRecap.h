// The Markdown view of a saved meeting that scripts and the desktop's automation receive: title,
// date, decisions and action items, each statement marked confirmed or unverified; no transcript
// and no material text. Read from the library file after the store's pending saves are written.
// Main thread (it flushes the store); the file read is small.
#pragma once

#include <optional>
#include <string>

#include "app/store/MeetingStore.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"

namespace nolt::MeetingRecap {

// None when the meeting's file cannot be read, or it is the demo meeting.
std::optional<std::string> markdown(const UUID& meetingID, MeetingStore& store, FileSystem& files);

}  // namespace nolt::MeetingRecap
