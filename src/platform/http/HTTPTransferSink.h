// What one transfer does with its response, called by the transport on its own thread in this
// order: prepare() once before anything is sent; begin() once with the final response's
// status and headers, before the first body byte (or at the end when the body is empty);
// body() for each piece of the body as it arrives; finish() exactly once, with success when
// the whole body arrived, or with the error that ended the transfer at any point (begin()
// then may never have been called). An error returned by prepare(), begin() or body() stops
// the transfer and becomes its outcome.
//
// Implementations hand their results to the awaiting task (through a Completion) and must not
// block: every transfer of the transport shares this thread.
#pragma once

#include <expected>
#include <string_view>

#include "platform/http/HTTPError.h"
#include "platform/http/HTTPHeaders.h"

namespace nolt {

class HTTPTransferSink {
public:
    virtual ~HTTPTransferSink() = default;

    [[nodiscard]] virtual std::expected<void, HTTPError> prepare() { return {}; }
    [[nodiscard]] virtual std::expected<void, HTTPError> begin(int status, const HTTPHeaders& headers) = 0;
    [[nodiscard]] virtual std::expected<void, HTTPError> body(std::string_view bytes) = 0;
    virtual void finish(std::expected<void, HTTPError> outcome) = 0;
};

}  // namespace nolt
