// An HTTPTransport on a computer without a network: every request fails at once as not
// connected, and is kept. Any thread may send; read `sent` on the test's thread once idle.
#pragma once

#include <mutex>
#include <vector>

#include "platform/http/HTTPTransport.h"

namespace nolt::test {

class OfflineHTTPTransport final : public HTTPTransport {
public:
    Task<std::expected<HTTPResponse, HTTPError>> send(HTTPRequest request) override {
        keep(std::move(request));
        co_return std::unexpected(HTTPError::of(HTTPError::Kind::notConnected));
    }
    Task<std::expected<HTTPResponse, HTTPError>> stream(HTTPRequest request, LineHandler) override {
        keep(std::move(request));
        co_return std::unexpected(HTTPError::of(HTTPError::Kind::notConnected));
    }
    Task<std::expected<HTTPDownloadResult, HTTPError>> download(HTTPRequest request, std::filesystem::path,
                                                               std::uint64_t, ProgressHandler) override {
        keep(std::move(request));
        co_return std::unexpected(HTTPError::of(HTTPError::Kind::notConnected));
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    void keep(HTTPRequest request) {
        std::lock_guard lock(mutex_);
        sent_.push_back(std::move(request));
    }

    mutable std::mutex mutex_;
    std::vector<HTTPRequest> sent_;
};

}  // namespace nolt::test
