#include "platform/http/HTTPResponseCollector.h"

#include <utility>

namespace nolt {

std::expected<void, HTTPError> HTTPResponseCollector::begin(int status, const HTTPHeaders& headers) {
    response_.status = status;
    response_.headers = headers;
    return {};
}

std::expected<void, HTTPError> HTTPResponseCollector::body(std::string_view bytes) {
    response_.body.append(bytes);
    return {};
}

void HTTPResponseCollector::finish(std::expected<void, HTTPError> outcome) {
    if (outcome) {
        done_.complete(Result(std::move(response_)));
    } else {
        done_.complete(Result(std::unexpected(std::move(outcome.error()))));
    }
}

}  // namespace nolt
