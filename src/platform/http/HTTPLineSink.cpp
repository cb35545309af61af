#include "platform/http/HTTPLineSink.h"

#include <utility>
#include <vector>

namespace nolt {

std::expected<void, HTTPError> HTTPLineSink::begin(int status, const HTTPHeaders& headers) {
    response_.status = status;
    response_.headers = headers;
    return {};
}

std::expected<void, HTTPError> HTTPLineSink::body(std::string_view bytes) {
    if (!response_.isSuccess()) {
        response_.body.append(bytes);
        return {};
    }
    std::vector<std::string> lines;
    const bool withinLimit = lines_.append(bytes, lines);
    feed_->pushAll(std::move(lines));
    if (!withinLimit) return std::unexpected(HTTPError::of(HTTPError::Kind::badResponse));
    return {};
}

void HTTPLineSink::finish(std::expected<void, HTTPError> outcome) {
    if (!outcome) {
        feed_->finish(std::unexpected(std::move(outcome.error())));
        return;
    }
    if (auto last = lines_.finish()) feed_->push(std::move(*last));
    feed_->finish(std::move(response_));
}

}  // namespace nolt
