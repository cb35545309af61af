#include "app/speech/ModelDownloader.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include "app/speech/ModelDownloadHasher.h"
#include "app/speech/ModelFileMetadata.h"
#include "app/speech/PartialDownloadLock.h"
#include "core/async/Awaitables.h"

namespace nolt {

namespace {

using Outcome = std::expected<std::filesystem::path, ModelDownloadError>;
using Kind = ModelDownloadError::Kind;

bool isDigest(std::string_view text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

ModelDownloadError fileFailure(FileError error) {
    if (ModelDownloader::isDiskFull(error)) return ModelDownloadError::of(Kind::diskFull);
    return ModelDownloadError::file(std::move(error));
}

ModelDownloadError transportFailure(HTTPError error) {
    switch (error.kind) {
        case HTTPError::Kind::httpStatus: return ModelDownloadError::http(error.statusCode);
        case HTTPError::Kind::cancelled: return ModelDownloadError::of(Kind::cancelled);
        case HTTPError::Kind::fileFailed:
            if (error.file) return fileFailure(*error.file);
            return ModelDownloadError::transport(std::move(error));
        default: return ModelDownloadError::transport(std::move(error));
    }
}

bool retriable(const ModelDownloadError& error) {
    if (error.kind == Kind::interrupted) return true;
    return error.kind == Kind::transport && error.transportError && ModelDownloader::isTransient(*error.transportError);
}

// Throttles the download's reports and hands each one's bytes to the hasher. Each tenth of a
// percent is reported as it is reached, so a download that stalls shows what has arrived
// rather than the last report the interval let through.
struct ProgressRelay {
    const Clock& clock;
    const ModelDownloader::ProgressHandler& report;
    ModelDownloadHasher* hasher;
    std::int64_t total;
    double lastReport = -1e300;
    std::int64_t lastStep = -1;

    void operator()(const HTTPDownloadProgress& arrived) {
        if (hasher) hasher->feed(arrived.fileBytes);
        const auto bytes = static_cast<std::int64_t>(arrived.fileBytes);
        const std::int64_t step = total > 0 ? bytes * 1000 / total : -1;
        const double now = clock.monotonicSeconds();
        if (step != lastStep || now - lastReport > ModelDownloader::kProgressInterval) {
            lastReport = now;
            lastStep = step;
            if (report) report({bytes, total});
        }
    }
};

}  // namespace

ModelDownloader::ModelDownloader(LocalModelStore& store, HTTPTransport& transport, const Clock& clock,
                                 FreeBytes freeBytes)
    : store_(store), transport_(transport), clock_(clock), freeBytes_(std::move(freeBytes)) {
    if (!freeBytes_) {
        freeBytes_ = [&store]() -> std::optional<std::int64_t> {
            std::expected<std::uint64_t, FileError> space = store.files().availableSpace(store.root());
            if (!space) return std::nullopt;
            return static_cast<std::int64_t>(*space);
        };
    }
}

bool ModelDownloader::isTransient(const HTTPError& error) {
    switch (error.kind) {
        case HTTPError::Kind::connectionLost:
        case HTTPError::Kind::timedOut:
        case HTTPError::Kind::notConnected:
        case HTTPError::Kind::cannotConnect:
        case HTTPError::Kind::cannotFindHost: return true;
        default: return false;
    }
}

bool ModelDownloader::isDiskFull(const FileError& error) {
    return error.reason == FileErrorReason::system && (error.errorNumber == ENOSPC || error.errorNumber == EDQUOT);
}

Task<Outcome> ModelDownloader::download(GGUFFile file, ProgressHandler progress) {
    if (store_.isDownloaded(file)) co_return store_.completeFile(file);
    if (!isDigest(file.sha256)) {
        // Without a digest of its own, the table's file is checked against what its host
        // publishes for its pinned revision; a file the host says nothing about is not fetched.
        const bool published = ModelFileMetadata::listing(file.url) || ModelFileMetadata::branch(file.url);
        if (!published) co_return std::unexpected(ModelDownloadError::of(Kind::unverifiable));
        auto metadata = co_await ModelFileMetadata::fetch(transport_, file.url);
        if (!metadata) co_return std::unexpected(ModelDownloadError::unverifiable(std::move(metadata.error())));
        if (file.sizeBytes > 0 && metadata->sizeBytes != file.sizeBytes) {
            co_return std::unexpected(ModelDownloadError::sizeMismatch(file.sizeBytes, metadata->sizeBytes));
        }
        file.sha256 = std::move(metadata->sha256);
        file.sizeBytes = metadata->sizeBytes;
        file.url = std::move(metadata->pinnedURL);
    }
    if (file.sizeBytes < 1) co_return std::unexpected(ModelDownloadError::of(Kind::unverifiable));
    if (std::expected<void, FileError> prepared = store_.prepareRoot(); !prepared) {
        co_return std::unexpected(ModelDownloadError::file(prepared.error()));
    }
    auto lock = PartialDownloadLock::acquire(store_.files(), store_.partialFile(file));
    if (!lock) {
        if (lock.error().first == PartialDownloadLock::Failure::busy) {
            co_return std::unexpected(ModelDownloadError::of(Kind::alreadyDownloading));
        }
        co_return std::unexpected(ModelDownloadError::file(lock.error().second));
    }
    // A download that held the claim before us may have finished the file meanwhile.
    if (store_.isDownloaded(file)) co_return store_.completeFile(file);

    for (int retry = 0;; ++retry) {
        Outcome outcome = co_await attempt(file, progress);
        if (outcome || retry >= kRetries || !retriable(outcome.error())) co_return outcome;
        co_await sleepFor(kRetryDelay * (retry + 1), MainLoop::Precision::precise);
        const bool stopped = co_await cancelled();
        if (stopped) co_return std::unexpected(ModelDownloadError::of(Kind::cancelled));
    }
}

Task<Outcome> ModelDownloader::attempt(const GGUFFile& file, const ProgressHandler& progress) {
    FileSystem& files = store_.files();
    const std::filesystem::path partial = store_.partialFile(file);
    const std::int64_t size = file.sizeBytes;

    // A partial file longer than the model is started over: truncated, never replaced, since
    // its lock lives on the file.
    std::int64_t kept = store_.size(partial).value_or(0);
    if (kept > size) {
        if (std::expected<void, FileError> cut = files.truncateFile(partial, 0); !cut) {
            co_return std::unexpected(fileFailure(cut.error()));
        }
        kept = 0;
    }

    const std::int64_t needed = size - kept + kDiskMargin;
    if (const std::optional<std::int64_t> free = freeBytes_(); free && *free < needed) {
        co_return std::unexpected(ModelDownloadError::notEnoughDisk(needed, *free));
    }

    auto hasher = std::make_unique<ModelDownloadHasher>(files, partial);
    if (kept > 0) {
        std::expected<std::uint64_t, FileError> hashed = co_await hasher->settle(static_cast<std::uint64_t>(kept));
        const bool stopped = co_await cancelled();
        if (stopped) co_return std::unexpected(ModelDownloadError::of(Kind::cancelled));
        if (!hashed) co_return std::unexpected(ModelDownloadError::file(hashed.error()));
        kept = static_cast<std::int64_t>(*hashed);  // a file that shrank resumes earlier
    }
    if (progress) progress({kept, size});

    HTTPRequest request;
    request.url = file.url;
    // The transport stops as soon as the announced or received length differs: a wrong or
    // endless body never reaches the disk.
    request.expectedBytes = static_cast<std::uint64_t>(size);
    ProgressRelay relay{clock_, progress, hasher.get(), size};
    // Named before the await: g++ 12 mishandles a lambda made inside a co_await expression.
    HTTPTransport::ProgressHandler onProgress = [&relay](const HTTPDownloadProgress& arrived) { relay(arrived); };
    auto downloaded =
        co_await transport_.download(request, partial, static_cast<std::uint64_t>(kept), std::move(onProgress));
    if (!downloaded) {
        if (downloaded.error().kind == HTTPError::Kind::unexpectedRange) {
            // The server answered the range from elsewhere: start over from the first byte.
            if (std::expected<void, FileError> cut = files.truncateFile(partial, 0); !cut) {
                co_return std::unexpected(fileFailure(cut.error()));
            }
            co_return std::unexpected(ModelDownloadError::of(Kind::interrupted));
        }
        if (downloaded.error().kind == HTTPError::Kind::sizeMismatch) {
            // A body that ran long may have left bytes of another file: they go. An announced
            // length that differs changed nothing on disk.
            if (downloaded.error().duringBody) (void)files.removeFile(partial);
            co_return std::unexpected(
                ModelDownloadError::sizeMismatch(size, static_cast<std::int64_t>(downloaded.error().bytes)));
        }
        co_return std::unexpected(transportFailure(downloaded.error()));
    }
    const std::int64_t startOffset = static_cast<std::int64_t>(downloaded->startOffset);
    const std::int64_t received = static_cast<std::int64_t>(downloaded->fileBytes);

    if (downloaded->totalBytes && static_cast<std::int64_t>(*downloaded->totalBytes) != size) {
        // Another file than the table's: its bytes are cut away again, the kept prefix stays.
        (void)files.truncateFile(partial, static_cast<std::uint64_t>(startOffset == 0 ? 0 : kept));
        co_return std::unexpected(
            ModelDownloadError::sizeMismatch(size, static_cast<std::int64_t>(*downloaded->totalBytes)));
    }
    if (received > size) {
        (void)files.removeFile(partial);
        co_return std::unexpected(ModelDownloadError::sizeMismatch(size, received));
    }
    if (std::expected<void, FileError> synced = files.syncFile(partial); !synced) {
        co_return std::unexpected(fileFailure(synced.error()));
    }
    if (received != size) co_return std::unexpected(ModelDownloadError::of(Kind::interrupted));

    if (startOffset == 0 && kept > 0) {
        // The server sent the whole file instead of the range: the digest starts over.
        hasher = std::make_unique<ModelDownloadHasher>(files, partial);
    }
    std::expected<std::uint64_t, FileError> hashed = co_await hasher->settle(static_cast<std::uint64_t>(size));
    const bool stopped = co_await cancelled();
    if (stopped) co_return std::unexpected(ModelDownloadError::of(Kind::cancelled));
    if (!hashed) co_return std::unexpected(ModelDownloadError::file(hashed.error()));
    if (static_cast<std::int64_t>(*hashed) != size || hasher->hexDigest() != lowered(file.sha256)) {
        (void)files.removeFile(partial);
        co_return std::unexpected(ModelDownloadError::of(Kind::hashMismatch));
    }

    const std::filesystem::path complete = store_.completeFile(file);
    (void)files.removeFile(complete);
    if (std::expected<void, FileError> moved = files.rename(partial, complete); !moved) {
        co_return std::unexpected(ModelDownloadError::file(moved.error()));
    }
    (void)files.syncFolder(store_.root());
    if (progress) progress({size, size});
    co_return complete;
}

}  // namespace nolt
