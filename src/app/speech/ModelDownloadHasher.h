// The SHA-256 of a model file while it downloads: the bytes already on disk are hashed on a
// thread of the hasher's own, in 8 MiB blocks, as the download reports them, so the digest is
// ready almost as soon as the last byte is written and the finished file is not read again.
// It reads the file through its own descriptor, never past the length it was told is written.
//
// The owner's thread calls every method; the hashing runs on the hasher's serial queue. The
// FileSystem must outlive it.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "core/async/Task.h"
#include "core/base/SerialQueue.h"
#include "core/files/FileSystem.h"

namespace nolt {

class ModelDownloadHasher {
public:
    static constexpr std::size_t kBlockBytes = 8 * 1024 * 1024;

    ModelDownloadHasher(FileSystem& files, std::filesystem::path file);
    // Skips what is still queued and waits only for the block being hashed.
    ~ModelDownloadHasher();
    ModelDownloadHasher(const ModelDownloadHasher&) = delete;
    ModelDownloadHasher& operator=(const ModelDownloadHasher&) = delete;

    // Hashes, in the background, the bytes before `written` that are not hashed yet.
    void feed(std::uint64_t written);
    // Hashes up to `written` (or the file's end, if it is shorter) and returns the count hashed.
    // A stop of the awaiting task ends it between blocks.
    Task<std::expected<std::uint64_t, FileError>> settle(std::uint64_t written);
    // The digest of the bytes hashed, as 64 lower-case hex digits; after settle().
    std::string hexDigest();

private:
    struct State;

    std::shared_ptr<State> state_;
    SerialQueue queue_;
};

}  // namespace nolt
