// Takes credentials out of a line of the transport's trace before anyone sees it. A header
// line ("name: value") whose name is secret for the request keeps only its name; and wherever
// else a secret value of the request appears (libcurl quotes HTTP/2 header fields in its
// informational text), the value itself is replaced. Both by "<redacted>". Pure function.
#pragma once

#include <string>
#include <string_view>

#include "platform/http/HTTPHeaders.h"

namespace nolt::HTTPTraceRedaction {

inline constexpr std::string_view kRedacted = "<redacted>";

// `headerLine`: the line comes from a header block (sent or received), not from text.
std::string redact(std::string_view line, bool headerLine, const HTTPHeaders& requestHeaders);

}  // namespace nolt::HTTPTraceRedaction
