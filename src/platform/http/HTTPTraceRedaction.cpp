#include "platform/http/HTTPTraceRedaction.h"

namespace nolt::HTTPTraceRedaction {

std::string redact(std::string_view line, bool headerLine, const HTTPHeaders& requestHeaders) {
    std::string text(line);
    if (headerLine) {
        const std::size_t colon = text.find(':');
        if (colon != std::string::npos &&
            requestHeaders.isSecret(withoutOptionalWhitespace(std::string_view(text).substr(0, colon)))) {
            text = text.substr(0, colon + 1) + " " + std::string(kRedacted);
        }
    }
    for (const HTTPHeaders::Field& field : requestHeaders.fields()) {
        if (field.value.empty() || !requestHeaders.isSecret(field.name)) continue;
        for (std::size_t at = text.find(field.value); at != std::string::npos;
             at = text.find(field.value, at + kRedacted.size())) {
            text.replace(at, field.value.size(), kRedacted);
        }
    }
    return text;
}

}  // namespace nolt::HTTPTraceRedaction
