// The sink of send(): gathers the response and its whole body, and completes the awaiting
// task's Completion with it (or with the error) when the transfer ends. Transport thread.
#pragma once

#include <expected>

#include "core/async/Completion.h"
#include "platform/http/HTTPResponse.h"
#include "platform/http/HTTPTransferSink.h"

namespace nolt {

class HTTPResponseCollector final : public HTTPTransferSink {
public:
    using Result = std::expected<HTTPResponse, HTTPError>;

    explicit HTTPResponseCollector(Completion<Result> done) : done_(std::move(done)) {}

    [[nodiscard]] std::expected<void, HTTPError> begin(int status, const HTTPHeaders& headers) override;
    [[nodiscard]] std::expected<void, HTTPError> body(std::string_view bytes) override;
    void finish(std::expected<void, HTTPError> outcome) override;

private:
    Completion<Result> done_;
    HTTPResponse response_;
};

}  // namespace nolt
