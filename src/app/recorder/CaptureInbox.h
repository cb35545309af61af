// Where received captures wait before they are imported: a hidden folder beside the library
// (never inside it, so the library's reader never meets a half-received capture), named for the
// way they came and for the library, so two libraries in one folder never share an inbox.
// A pure function; any thread.
#pragma once

#include <filesystem>
#include <string_view>

namespace nolt::CaptureInbox {

// ".nolt-<way>-inbox-<24 hex digits of the library path's SHA-256>" beside `libraryRoot`; a
// root written with a trailing separator names the same library.
std::filesystem::path folder(const std::filesystem::path& libraryRoot, std::string_view way);

}  // namespace nolt::CaptureInbox
