// Why a model download did not produce a verified model file, one sentence for the person per
// case (message()). A plain value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/files/FileError.h"
#include "platform/http/HTTPError.h"

namespace nolt {

struct ModelDownloadError {
    enum class Kind {
        notEnoughDisk,       // `neededBytes` (the rest of the file plus a margin) over `freeBytes`
        sizeMismatch,        // the server offered `actual` bytes, not `expected`
        http,                // the server answered with `status`
        diskFull,            // the disk filled up while writing
        hashMismatch,        // the finished file's digest differs; the partial file was deleted
        interrupted,         // the body ended early; the partial file stays for the next attempt
        alreadyDownloading,  // another download of this file runs, in this process or another
        unverifiable,        // no usable digest (`reason` says why when the host was asked); nothing is fetched
        transport,           // see `transportError`
        file,                // see `fileError`
        cancelled,           // the awaiting task was stopped; the partial file stays
    };

    Kind kind = Kind::interrupted;
    std::int64_t neededBytes = 0;
    std::int64_t freeBytes = 0;
    std::int64_t expected = 0;
    std::int64_t actual = 0;
    int status = 0;
    std::optional<HTTPError> transportError;
    std::optional<FileError> fileError;
    std::string reason;

    static ModelDownloadError of(Kind kind) { return ModelDownloadError{kind}; }
    static ModelDownloadError notEnoughDisk(std::int64_t needed, std::int64_t free);
    static ModelDownloadError sizeMismatch(std::int64_t expected, std::int64_t actual);
    static ModelDownloadError http(int status);
    static ModelDownloadError transport(HTTPError error);
    static ModelDownloadError file(FileError error);
    static ModelDownloadError unverifiable(std::string reason);

    std::string message() const;

    bool operator==(const ModelDownloadError&) const = default;
};

}  // namespace nolt
