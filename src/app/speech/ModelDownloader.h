// Downloads a writer model file into the model store so that an interrupted download
// continues where it stopped: it claims the file's partial download (PartialDownloadLock: no
// second download of the same file, in this process or another), re-hashes the bytes already
// there instead of trusting them, checks free disk space, resumes with an HTTP byte range over
// HTTPTransport, hashes the body as it lands, retries a dropped connection or a short body
// after 2, 4 and 6 s, and lets the file appear under its name only after its size and SHA-256
// match the model table. A table file without a digest is checked against what its host
// publishes for its pinned revision (ModelFileMetadata); one whose digest cannot be had is
// never fetched.
//
// Threads: download() is a Task awaited on the loop whose clock was given; progress is
// reported on that loop, at most four times a second and at each tenth of a percent. Hashing
// runs on a queue of its own. Downloads of different files may run at once. The store,
// transport and clock must outlive every download.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>

#include "app/speech/GGUFFile.h"
#include "app/speech/LocalModelStore.h"
#include "app/speech/ModelDownloadError.h"
#include "core/async/Task.h"
#include "core/base/Clock.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

class ModelDownloader {
public:
    struct Progress {
        std::int64_t completedBytes = 0;  // on disk and hashed, or arrived
        std::int64_t totalBytes = 0;      // the file's size

        bool operator==(const Progress&) const = default;
    };
    using ProgressHandler = std::function<void(const Progress&)>;
    // Free bytes on the store's volume; none when unknown (the check is then skipped).
    using FreeBytes = std::function<std::optional<std::int64_t>()>;

    static constexpr int kRetries = 3;
    static constexpr double kRetryDelay = 2;
    // Room kept free beyond the rest of the file: 2,000,000,000 bytes.
    static constexpr std::int64_t kDiskMargin = 2'000'000'000;
    static constexpr double kProgressInterval = 0.25;

    // Without `freeBytes`, the space available on the store's volume.
    ModelDownloader(LocalModelStore& store, HTTPTransport& transport, const Clock& clock, FreeBytes freeBytes = {});

    // The path of the complete, verified file.
    Task<std::expected<std::filesystem::path, ModelDownloadError>> download(GGUFFile file, ProgressHandler progress);

    // A failure worth another attempt: the connection dropped, timed out or could not be made.
    static bool isTransient(const HTTPError& error);
    // A write that failed because the disk or the user's quota is full.
    static bool isDiskFull(const FileError& error);

private:
    Task<std::expected<std::filesystem::path, ModelDownloadError>> attempt(const GGUFFile& file,
                                                                           const ProgressHandler& progress);

    LocalModelStore& store_;
    HTTPTransport& transport_;
    const Clock& clock_;
    FreeBytes freeBytes_;
};

}  // namespace nolt
