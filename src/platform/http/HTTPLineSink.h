// The sink of stream(): cuts a 2xx body into lines and feeds them to the awaiting task as they
// arrive, then the response; a body of any other status is kept whole in the response.
// Transport thread.
#pragma once

#include <expected>
#include <memory>
#include <string>

#include "platform/http/HTTPLineSplitter.h"
#include "platform/http/HTTPResponse.h"
#include "platform/http/HTTPTransferFeed.h"
#include "platform/http/HTTPTransferSink.h"

namespace nolt {

class HTTPLineSink final : public HTTPTransferSink {
public:
    using Feed = HTTPTransferFeed<std::string, std::expected<HTTPResponse, HTTPError>>;

    explicit HTTPLineSink(std::shared_ptr<Feed> feed) : feed_(std::move(feed)) {}

    [[nodiscard]] std::expected<void, HTTPError> begin(int status, const HTTPHeaders& headers) override;
    [[nodiscard]] std::expected<void, HTTPError> body(std::string_view bytes) override;
    void finish(std::expected<void, HTTPError> outcome) override;

private:
    std::shared_ptr<Feed> feed_;
    HTTPResponse response_;
    HTTPLineSplitter lines_;
};

}  // namespace nolt
