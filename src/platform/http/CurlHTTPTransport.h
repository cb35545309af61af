// HTTPTransport over libcurl: every transfer runs on one multi handle on its own thread
// (CurlMultiThread), so connections and TLS sessions are reused and the loop never waits on
// the network. Results come back to the awaiting task through core/async's Completion; lines
// and progress through an HTTPTransferFeed. TLS verification is libcurl's default, always on;
// loopback addresses never go through a proxy.
//
// Made once by the app (or a test) and shared: its operations may be awaited from any loop.
// It must outlive every task that uses it; destroying it ends the transfers still running
// with `cancelled`.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/files/FileSystem.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class CurlMultiThread;

class CurlHTTPTransport final : public HTTPTransport {
public:
    struct Options {
        std::string userAgent = "Nolt";
        // libcurl's trace of every transfer, one line per call, with credential values
        // replaced by "<redacted>" and without bodies; called on the transport's thread. None
        // by default.
        std::function<void(std::string_view line)> trace;
        // A PEM file of the certificate authorities to trust instead of the system's bundle
        // (a test's own authority); empty: the system's.
        std::string certificateAuthorities;
    };

    // `files` reads request bodies and writes downloads; it must outlive the transport.
    explicit CurlHTTPTransport(FileSystem& files);
    CurlHTTPTransport(FileSystem& files, Options options);
    ~CurlHTTPTransport() override;
    CurlHTTPTransport(const CurlHTTPTransport&) = delete;
    CurlHTTPTransport& operator=(const CurlHTTPTransport&) = delete;

    Task<std::expected<HTTPResponse, HTTPError>> send(HTTPRequest request) override;
    Task<std::expected<HTTPResponse, HTTPError>> stream(HTTPRequest request, LineHandler onLine) override;
    Task<std::expected<HTTPDownloadResult, HTTPError>> download(HTTPRequest request, std::filesystem::path file,
                                                                std::uint64_t fromByte,
                                                                ProgressHandler onProgress) override;

private:
    FileSystem& files_;
    std::unique_ptr<CurlMultiThread> transfers_;
};

}  // namespace nolt
