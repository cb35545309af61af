/*
 * Hashes a file's bytes in chunks and, for audio, adds the duration. content() does the hashing,
 * read() calls it and then opens the same path through the audio opener, and compute() runs read()
 * on a thread pool. Only a failure in the hashing pass is an error.
 */
#include "app/capture/AudioFingerprint.h"

#include <cmath>
#include <vector>

#include "core/async/Awaitables.h"
#include "core/base/SHA256.h"

namespace nolt {

std::expected<AudioFingerprint, FileError> AudioFingerprint::content(const std::filesystem::path& path,
                                                                     FileSystem& files) {
    std::expected<std::unique_ptr<ReadableFile>, FileError> file = files.openForReading(path, SymbolicLinks::follow);
    if (!file) return std::unexpected(file.error());
    SHA256 hasher;
    std::vector<char> chunk(chunkBytes);
    AudioFingerprint fingerprint;
    while (true) {
        std::expected<std::size_t, FileError> got = (*file)->read(chunk);
        if (!got) return std::unexpected(got.error());
        // A read of zero bytes is the end, so an empty file succeeds with a byte count of 0 and
        // the hash of no bytes.
        if (*got == 0) break;
        // Only the first *got bytes are fresh; after a short read the rest of the chunk still
        // holds older data.
        hasher.update(std::string_view(chunk.data(), *got));
        fingerprint.byteCount += static_cast<std::int64_t>(*got);
    }
    fingerprint.sha256 = SHA256::hex(hasher.finish());
    return fingerprint;
}

std::expected<AudioFingerprint, FileError> AudioFingerprint::read(const std::filesystem::path& path, FileSystem& files,
                                                                  AudioFileOpener& audio) {
    std::expected<AudioFingerprint, FileError> fingerprint = content(path, files);
    if (!fingerprint) return fingerprint;
    // The rate is tested before it divides. A length of 480000 at 48000 gives 10 seconds.
    if (auto reader = audio.open(path); reader && (*reader)->sampleRate() > 0) {
        const double seconds = static_cast<double>((*reader)->length()) / (*reader)->sampleRate();
        if (std::isfinite(seconds) && seconds > 0) fingerprint->durationSeconds = seconds;
    }
    return fingerprint;
}

Task<std::expected<AudioFingerprint, FileError>> AudioFingerprint::compute(std::filesystem::path path,
                                                                           FileSystem& files, AudioFileOpener& audio,
                                                                           ThreadPool& pool) {
    // Bound before it is awaited: g++ 12 moves a lambda with captures bitwise when it is
    // written inside the co_await expression.
    auto work = [path = std::move(path), files = &files, audio = &audio] { return read(path, *files, *audio); };
    std::expected<AudioFingerprint, FileError> computed = co_await runOn(pool, std::move(work));
    co_return computed;
}

}  // namespace nolt
