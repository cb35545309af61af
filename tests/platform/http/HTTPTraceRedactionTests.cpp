#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/http/HTTPTraceRedaction.h"

namespace nolt {
namespace {

TEST(HTTPTraceRedaction, NoCredentialOfTheRequestSurvives) {
    HTTPHeaders headers;
    headers.addSecret("x-goog-api-key", "AIzaKEY");
    headers.add("Authorization", "Bearer sk-proj-TOKEN");
    headers.add("anthropic-version", "2023-06-01");
    struct Case {
        std::string line;
        bool headerLine;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"x-goog-api-key: AIzaKEY", true, "x-goog-api-key: <redacted>"},
        {"X-Goog-Api-Key:AIzaKEY", true, "X-Goog-Api-Key: <redacted>"},
        {"authorization: Bearer sk-proj-TOKEN", true, "authorization: <redacted>"},
        // Names that always carry credentials, whatever the request marked.
        {"Set-Cookie: session=abc", true, "Set-Cookie: <redacted>"},
        {"Cookie: session=abc", true, "Cookie: <redacted>"},
        {"anthropic-version: 2023-06-01", true, "anthropic-version: 2023-06-01"},
        // libcurl's HTTP/2 informational lines quote the fields it sends.
        {"h2h3 [x-goog-api-key: AIzaKEY]", false, "h2h3 [x-goog-api-key: <redacted>]"},
        {"h2h3 [authorization: Bearer sk-proj-TOKEN]", false, "h2h3 [authorization: <redacted>]"},
        {"key AIzaKEY twice AIzaKEY", false, "key <redacted> twice <redacted>"},
        {"Connected to 127.0.0.1 port 8080", false, "Connected to 127.0.0.1 port 8080"},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.line);
        EXPECT_EQ(HTTPTraceRedaction::redact(each.line, each.headerLine, headers), each.expected);
    }
}

}  // namespace
}  // namespace nolt
