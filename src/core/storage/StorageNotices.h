// The notices that reading a library document with its backup gives the person, naming the
// document by its file name ("meeting.json"). Pure functions: any thread.
#pragma once

#include <string>
#include <string_view>

namespace nolt::StorageNotices {

// The document was unreadable and its backup was used (and put back in its place).
std::string restored(std::string_view fileName);

// The document is present but neither it nor its backup could be used; it stays on disk.
std::string unreadable(std::string_view fileName);

}  // namespace nolt::StorageNotices
