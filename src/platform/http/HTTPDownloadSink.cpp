/*
 * Writes a response body to a file and reports on it through the feed. prepare() must succeed
 * before begin() and body(), which use the open file unchecked; begin() settles the starting
 * offset and cuts the file there, body() appends, and finish() closes the file and hands over the
 * outcome. The result is filled in along the way, and progress is read from it.
 */
#include "platform/http/HTTPDownloadSink.h"

#include <utility>

#include "platform/http/HTTPContentRange.h"

namespace nolt {

namespace {

using Kind = HTTPError::Kind;

HTTPError downloadFileFailure(FileError error) {
    HTTPError failure = HTTPError::of(Kind::fileFailed);
    failure.file = std::move(error);
    return failure;
}

}  // namespace

std::expected<void, HTTPError> HTTPDownloadSink::prepare() {
    auto file = files_.openForAppending(path_);
    if (!file) return std::unexpected(downloadFileFailure(std::move(file.error())));
    auto size = (*file)->size();
    if (!size) return std::unexpected(downloadFileFailure(std::move(size.error())));
    // Resuming past the end would leave a hole of zeros in the file.
    if (*size < fromByte_) return std::unexpected(HTTPError::of(Kind::invalidRequest));
    file_ = std::move(*file);
    return {};
}

std::expected<void, HTTPError> HTTPDownloadSink::begin(int status, const HTTPHeaders& headers) {
    result_.status = status;
    result_.headers = headers;
    if (status == 200) {
        result_.startOffset = 0;
        // A missing or unreadable length leaves the total unknown, which also skips the comparison
        // with the expected size below.
        if (const auto length = headers.value("Content-Length")) result_.totalBytes = parseDecimalCount(*length);
    } else if (status == 206) {
        const auto field = headers.value("Content-Range");
        const auto range = field ? HTTPContentRange::parse(*field) : std::nullopt;
        if (range) {
            if (range->first != fromByte_) return std::unexpected(HTTPError::of(Kind::unexpectedRange));
            result_.totalBytes = range->length;
        } else if (fromByte_ != 0) {
            // Without a readable range, a 206 is accepted only when the request started at byte 0;
            // for a resume, nothing would show where the body belongs.
            return std::unexpected(HTTPError::of(Kind::unexpectedRange));
        }
        result_.startOffset = fromByte_;
    } else {
        HTTPError refused = HTTPError::of(Kind::httpStatus);
        refused.statusCode = status;
        return std::unexpected(refused);
    }
    // Checked before the file is cut: a 200 to a ranged request keeps the partial file unless
    // this is the expected file.
    if (expected_ && result_.totalBytes && *result_.totalBytes != *expected_) {
        HTTPError wrong = HTTPError::of(Kind::sizeMismatch);
        wrong.bytes = *result_.totalBytes;
        return std::unexpected(wrong);
    }
    // body() only appends, so the file must end exactly at the starting offset. With fromByte_ 100
    // and a 150-byte file, a 206 cuts it to 100 and a 200 to 0.
    if (auto cut = file_->truncate(result_.startOffset); !cut)
        return std::unexpected(downloadFileFailure(std::move(cut.error())));
    result_.fileBytes = result_.startOffset;
    feed_->replace(progress());
    return {};
}

std::expected<void, HTTPError> HTTPDownloadSink::body(std::string_view bytes) {
    // The whole piece is refused, not just its excess: with 10 bytes expected and 8 in the file, a
    // 3-byte piece reports 11 and the file stays at 8.
    if (expected_ && result_.fileBytes + bytes.size() > *expected_) {
        HTTPError longer = HTTPError::of(Kind::sizeMismatch);
        longer.bytes = result_.fileBytes + bytes.size();
        longer.duringBody = true;
        return std::unexpected(longer);
    }
    if (auto written = file_->append(bytes); !written)
        return std::unexpected(downloadFileFailure(std::move(written.error())));
    result_.fileBytes += bytes.size();
    unwrittenBack_ += bytes.size();
    if (unwrittenBack_ >= writebackBytes) {
        file_->startWriteback();
        unwrittenBack_ = 0;
    }
    feed_->replace(progress());
    return {};
}

void HTTPDownloadSink::finish(std::expected<void, HTTPError> outcome) {
    // No file is held if prepare() failed or was never called.
    if (file_) {
        auto closed = file_->close();
        // A failed close turns a success into a failure, but never replaces an earlier error.
        if (outcome && !closed) outcome = std::unexpected(downloadFileFailure(std::move(closed.error())));
    }
    if (outcome) {
        feed_->finish(std::move(result_));
    } else {
        feed_->finish(std::unexpected(std::move(outcome.error())));
    }
}

}  // namespace nolt
