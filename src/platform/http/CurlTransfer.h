// One request on a libcurl easy handle: sets the handle up from an HTTPRequest, answers
// libcurl's callbacks (response headers, body, request body, rewind, trace) and turns the
// outcome into the sink's calls. Owned and driven by CurlMultiThread, on its thread only.
//
// Safety of what goes out: TLS peer and host verification stay libcurl's defaults (on) and
// are never touched; only http and https are spoken; a request carrying a credential header
// (HTTPHeaders::hasSecret) does not follow redirects, so its key never reaches another host;
// an https request is never redirected to plain http. The trace, when one is given, carries
// libcurl's informational lines and the header blocks with every credential value replaced by
// "<redacted>", and never a body.
#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"
#include "platform/http/HTTPBodyReader.h"
#include "platform/http/HTTPRequest.h"
#include "platform/http/HTTPTransferSink.h"

namespace nolt {

class CurlTransfer {
public:
    using Clock = std::chrono::steady_clock;
    using Trace = std::function<void(std::string_view line)>;

    struct Settings {
        // Whether the body may come compressed (and is decoded): not for downloads, whose byte
        // ranges count the resource's own bytes.
        bool decodeContent = true;
        // The most body bytes libcurl hands over per call; 0 keeps its own (16 KiB). A large
        // body goes faster in larger pieces: fewer writes, wake-ups and progress reports.
        long receiveBufferBytes = 0;
    };

    // What every transfer of one transport shares; must outlive the transfer.
    struct Environment {
        FileSystem* files = nullptr;
        std::string userAgent;
        // Hosts reached without a proxy (libcurl's no-proxy list).
        std::string noProxy;
        // Empty: no trace.
        Trace trace;
        // The certificate authorities trusted instead of the system's; empty: the system's.
        std::string certificateAuthorities;
    };

    CurlTransfer(std::uint64_t id, HTTPRequest request, Settings settings, std::unique_ptr<HTTPTransferSink> sink,
                 const Environment& environment);
    ~CurlTransfer();
    CurlTransfer(const CurlTransfer&) = delete;
    CurlTransfer& operator=(const CurlTransfer&) = delete;

    std::uint64_t id() const { return id_; }
    CURL* handle() const { return handle_; }

    // Checks the request, opens its body and sets the handle up. On an error nothing was sent
    // and the transfer must be ended with fail().
    [[nodiscard]] std::expected<void, HTTPError> prepare(Clock::time_point now);

    // When the transfer times out: its next byte is overdue or its whole time is up.
    Clock::time_point deadline() const;

    // Ends the transfer with libcurl's result for it.
    void complete(CURLcode code);
    // Ends the transfer with `error` (a stop, a time-out, a failed prepare()).
    void fail(HTTPError error);

private:
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onBody(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* data, std::size_t size, std::size_t count, void* self);
    static int onSeek(void* self, curl_off_t offset, int origin);
    static int onTrace(CURL* handle, curl_infotype type, char* data, std::size_t size, void* self);

    [[nodiscard]] std::expected<void, HTTPError> configure();
    [[nodiscard]] std::expected<void, HTTPError> beginResponse();
    void header(std::string_view line);
    void trace(curl_infotype type, std::string_view text);
    HTTPError errorFor(CURLcode code) const;
    void end(std::expected<void, HTTPError> outcome);

    std::uint64_t id_;
    HTTPRequest request_;
    Settings settings_;
    std::unique_ptr<HTTPTransferSink> sink_;
    const Environment& environment_;
    HTTPBodyReader body_;

    CURL* handle_ = nullptr;
    curl_slist* headerList_ = nullptr;
    Clock::time_point startedAt_{};
    Clock::time_point lastActivity_{};
    Clock::duration requestTimeout_{};
    Clock::duration resourceTimeout_{};

    HTTPHeaders responseHeaders_;
    bool begun_ = false;
    std::uint64_t receivedBytes_ = 0;
    bool ended_ = false;
    // The error a callback stopped libcurl with; it outranks libcurl's own code for it.
    std::optional<HTTPError> callbackError_;
};

}  // namespace nolt
