// The notices that reading a library document with its backup gives the person, naming the
// document by its file name ("meeting.json"), and for a meeting's document also the meeting (by
// its title, or its folder when nothing of it could be read). Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::StorageNotices {

// The document was unreadable and its backup was used (and put back in its place).
std::string restored(std::string_view fileName);

// The document is present but neither it nor its backup could be used; it stays on disk.
std::string unreadable(std::string_view fileName);

// The document could not be read and had no usable backup: it was renamed to `keptName` beside
// it, and the save went into a new file of its name.
std::string keptAside(std::string_view fileName, std::string_view keptName);

// The document was not valid UTF-8: it was read with each bad sequence as U+FFFD, and is left as
// it is until it is next saved, when its backup keeps the original bytes.
std::string replacedCharacters(std::string_view fileName);

// An import cut off just before its meeting appeared was finished: the meeting titled `title`.
std::string importFinished(std::string_view title);

// The recordings an interrupted import left were added as the meeting titled `title`.
std::string importRecovered(std::string_view title);

// An import adding `count` recordings to the meeting titled `title` was interrupted after
// they were copied; they were added to it.
std::string importAdded(std::string_view title, int count);

// `notice` about the meeting titled `title` (none when it could not be read) in the library
// folder `folder` ("meetings/<ID>").
std::string aboutMeeting(std::string_view title, std::string_view folder, std::string_view notice);

}  // namespace nolt::StorageNotices
