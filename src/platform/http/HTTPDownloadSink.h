// The sink of download(): checks the response head against the range asked for and the
// expected length (before the file is touched), then appends the body to the file as it
// arrives, refusing any bytes past the expected length before they are written, and feeds progress to the awaiting
// task. Every writebackBytes it asks the system to start writing the file out, so the sync that makes a finished
// download durable has little left to wait for. The file is opened before the request goes out (so an unwritable place
// fails first) and closed when the transfer ends. Transport thread.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>

#include "core/files/FileSystem.h"
#include "platform/http/HTTPDownloadProgress.h"
#include "platform/http/HTTPDownloadResult.h"
#include "platform/http/HTTPTransferFeed.h"
#include "platform/http/HTTPTransferSink.h"

namespace nolt {

class HTTPDownloadSink final : public HTTPTransferSink {
public:
    static constexpr std::uint64_t writebackBytes = 32 * 1024 * 1024;

    using Feed = HTTPTransferFeed<HTTPDownloadProgress, std::expected<HTTPDownloadResult, HTTPError>>;

    // `files` must outlive the sink.
    // `expected`: the resource's whole length when known (HTTPRequest::expectedBytes).
    HTTPDownloadSink(FileSystem& files, std::filesystem::path path, std::uint64_t fromByte, std::shared_ptr<Feed> feed,
                     std::optional<std::uint64_t> expected = std::nullopt)
        : files_(files), path_(std::move(path)), fromByte_(fromByte), expected_(expected), feed_(std::move(feed)) {}

    [[nodiscard]] std::expected<void, HTTPError> prepare() override;
    [[nodiscard]] std::expected<void, HTTPError> begin(int status, const HTTPHeaders& headers) override;
    [[nodiscard]] std::expected<void, HTTPError> body(std::string_view bytes) override;
    void finish(std::expected<void, HTTPError> outcome) override;

private:
    HTTPDownloadProgress progress() const { return {result_.fileBytes, result_.totalBytes}; }

    FileSystem& files_;
    std::filesystem::path path_;
    std::uint64_t fromByte_;
    std::optional<std::uint64_t> expected_;
    std::shared_ptr<Feed> feed_;
    std::unique_ptr<WritableFile> file_;
    HTTPDownloadResult result_;
    std::uint64_t unwrittenBack_ = 0;
};

}  // namespace nolt
