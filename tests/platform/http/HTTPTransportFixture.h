// The set-up every HTTP transport test shares: a ManualLoop the tasks run on, the real
// CurlHTTPTransport on the real file system, and a loopback server. finish() runs one task to
// its end while the transport's thread and the server's threads do the work.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/async/ManualLoop.h"
#include "core/async/TaskScope.h"
#include "core/files/PosixFileSystem.h"
#include "platform/http/CurlHTTPTransport.h"
#include "support/AsyncTesting.h"
#include "support/FinishTask.h"
#include "support/TestSupport.h"
#include "support/http/HTTPReplies.h"
#include "support/http/LoopbackHTTPServer.h"

namespace nolt::test {

inline constexpr double kPatience = kServicePatience;

class HTTPTransportFixture : public ::testing::Test {
protected:
    template <class T>
    T finish(Task<T> task) {
        return finishTask(loop, std::move(task));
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
