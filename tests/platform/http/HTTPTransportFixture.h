// The set-up every HTTP transport test shares: a ManualLoop the tasks run on, the real
// CurlHTTPTransport on the real file system, and a loopback server. finish() runs one task to
// its end while the transport's thread and the server's threads do the work.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/AsyncTesting.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {

// How long a test waits in real time for the network before it gives up: a guard against a
// hang, never a measure of anything.
inline constexpr double kPatience = 30.0;

class HTTPTransportFixture : public ::testing::Test {
protected:
    template <class T>
    T finish(Task<T> task) {
        std::optional<T> result;
        TaskScope scope(loop);
        scope.spawn(storeResult(std::move(task), result));
        if (!loop.runUntil([&] { return result.has_value(); }, kPatience)) {
            throw std::runtime_error("the task did not finish");
        }
        return std::move(*result);
    }

    HTTPRequest get(std::string url) {
        HTTPRequest request;
        request.url = std::move(url);
        return request;
    }

    // Deterministic bytes that differ at every offset of a short stretch, so a misplaced range
    // shows.
    static std::string resourceBytes(std::size_t size) {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
        return bytes;
    }

    ManualLoop loop;
    PosixFileSystem files;
    LoopbackHTTPServer server;
    TemporaryDirectory folder;
    CurlHTTPTransport transport{files};
};

}  // namespace nolt::test
