// Whether a stored attachment path may be used as a link or opened: exactly
// "attachments/<file name>", the name not hidden, without a backslash, and with one of the
// extensions accepted for meeting materials. Paths come from meeting records, which may
// arrive from other machines or bundles, so nothing else is ever trusted. No file-system
// access; any thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nolt::AttachmentPath {

// The lower-case extensions accepted for meeting attachments.
inline constexpr std::array<std::string_view, 18> allowedExtensions = {"pdf",     "ppt", "pptx", "key", "doc",  "docx",
                                                                       "pages",   "txt", "md",   "rtf", "xls",  "xlsx",
                                                                       "numbers", "csv", "png",  "jpg", "jpeg", "heic"};

bool isSafe(std::string_view relativePath);

// The text after the last full stop of the last path component, lower-cased (ASCII); empty
// when that component has no full stop.
std::string lowercasedExtension(std::string_view path);

}  // namespace nolt::AttachmentPath
