// An HTTPTransport on a computer without a network: every request fails at once as not
// connected, and is kept; only the addresses of a server on this computer (answer()) are
// reached, and answer with their status and an empty body. Any thread may send; read `sent` on
// the test's thread once idle.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/http/HTTPTransport.h"

namespace nolt::test {

class OfflineHTTPTransport final : public HTTPTransport {
public:
    Task<std::expected<HTTPResponse, HTTPError>> send(HTTPRequest request) override {
        const std::optional<int> status = keep(std::move(request));
        if (status) co_return HTTPResponse{.status = *status};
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

    // From now on a request to `url` is answered with `status`.
    void answer(std::string url, int status) {
        std::lock_guard lock(mutex_);
        answers_[std::move(url)] = status;
    }

    std::vector<HTTPRequest> sent() const {
        std::lock_guard lock(mutex_);
        return sent_;
    }

private:
    // The status its address answers with, if a server answers it.
    std::optional<int> keep(HTTPRequest request) {
        std::lock_guard lock(mutex_);
        const auto answer = answers_.find(request.url);
        sent_.push_back(std::move(request));
        return answer == answers_.end() ? std::nullopt : std::optional<int>(answer->second);
    }

    mutable std::mutex mutex_;
    std::vector<HTTPRequest> sent_;
    std::map<std::string, int> answers_;
};

}  // namespace nolt::test
