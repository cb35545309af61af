/*
 * Hashes a growing file in order, through queued jobs that each extend one running digest to a
 * given length. feed() returns at once, settle() queues behind earlier feeds and waits, and
 * hexDigest() then finishes the digest. The jobs share State, and the serial queue keeps two of
 * them from using it together.
 */
#include "app/speech/ModelDownloadHasher.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <stop_token>
#include <vector>

#include "core/async/Awaitables.h"
#include "core/base/SHA256.h"

namespace nolt {

struct ModelDownloadHasher::State {
    State(FileSystem& f, std::filesystem::path p) : files(f), path(std::move(p)) {}

    FileSystem& files;
    std::filesystem::path path;
    SHA256 digest;
    // Also the read position in `file`, so both must advance together.
    std::uint64_t hashed = 0;
    std::unique_ptr<ReadableFile> file;
    std::optional<FileError> error;
    std::vector<char> buffer = std::vector<char>(kBlockBytes);
    // Set when the hasher goes away: blocks still queued are skipped.
    std::atomic<bool> abandoned = false;

    // Hashes up to `written`; on the queue's thread.
    void hashTo(std::uint64_t written, const std::stop_token& stop) {
        // The first error stays: later jobs do nothing and settle() returns it.
        if (error) return;
        if (!file && hashed < written) {
            std::expected<std::unique_ptr<ReadableFile>, FileError> opened =
                files.openForReading(path, SymbolicLinks::refuse);
            if (!opened) {
                error = opened.error();
                return;
            }
            file = std::move(*opened);
        }
        while (hashed < written && !stop.stop_requested() && !abandoned) {
            // With 20 MiB written and none hashed, the reads ask for 8, 8 and 4 MiB.
            const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(written - hashed, kBlockBytes));
            std::expected<std::size_t, FileError> got = file->read(std::span<char>(buffer.data(), want));
            if (!got) {
                error = got.error();
                return;
            }
            if (*got == 0) return;  // the file is shorter than reported
            digest.update(std::string_view(buffer.data(), *got));
            hashed += *got;
        }
    }
};

ModelDownloadHasher::ModelDownloadHasher(FileSystem& files, std::filesystem::path file)
    : state_(std::make_shared<State>(files, std::move(file))), queue_("app.nolt.Nolt.model-hash") {}

ModelDownloadHasher::~ModelDownloadHasher() { state_->abandoned = true; }

void ModelDownloadHasher::feed(std::uint64_t written) {
    // The empty stop token never asks for a stop, so only `abandoned` ends a fed job early.
    queue_.async([state = state_, written] { state->hashTo(written, {}); });
}

Task<std::expected<std::uint64_t, FileError>> ModelDownloadHasher::settle(std::uint64_t written) {
    auto hash = [state = state_, written](std::stop_token stop) -> std::expected<std::uint64_t, FileError> {
        state->hashTo(written, stop);
        if (state->error) return std::unexpected(*state->error);
        // After a stop this is a smaller count and not an error, so the caller must check for
        // both.
        return state->hashed;
    };
    co_return co_await runOn(queue_, std::move(hash));
}

std::string ModelDownloadHasher::hexDigest() { return SHA256::hex(state_->digest.finish()); }

}  // namespace nolt
