// The Markdown view of a saved meeting that scripts and the desktop's automation receive: title,
// date, decisions and action items, each statement marked confirmed or unverified; no transcript
// and no material text. Read from the library file after the store's pending saves are written.
// `markdown` with the store: main thread (it flushes the store first); with a reader: any thread.
#pragma once

#include <optional>
#include <string>

#include "app/store/MeetingStore.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/storage/LibraryReader.h"

namespace nolt::MeetingRecap {

// None when the meeting's file cannot be read, or it is the demo meeting.
std::optional<std::string> markdown(const UUID& meetingID, MeetingStore& store, FileSystem& files);
// The same read from the files as they are, without writing the store's pending saves.
std::optional<std::string> markdown(const UUID& meetingID, const LibraryReader& reader);

}  // namespace nolt::MeetingRecap
