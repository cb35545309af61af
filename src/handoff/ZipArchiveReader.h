// Reading a ZIP archive through libzip, entry by entry from its central directory: each
// entry's path, kind (from the Unix mode or DOS attributes of its external attributes, so
// symbolic links are told apart), declared size and Unix permission bits, and the reading of
// one entry by its index, streamed in bounded chunks or extracted into an open file capped at
// the declared size, and checked against the declared CRC-32.
// The archive is opened with libzip's consistency checks, which compare every local header with
// its central-directory record and refuse a name given twice; an archive that fails them is
// LocalHandoffError::invalidMessage.
//
// Owns the libzip handle; not copyable. One thread at a time.
#pragma once

#include "core/files/WritableFile.h"
#include "handoff/CaptureArchiveScreen.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

typedef struct zip zip_t;

namespace nolt {

class ZipArchiveReader {
public:
    [[nodiscard]] static std::expected<ZipArchiveReader, HandoffError> open(const std::filesystem::path& archive);

    ZipArchiveReader(ZipArchiveReader&&) noexcept;
    ZipArchiveReader& operator=(ZipArchiveReader&&) noexcept;
    ~ZipArchiveReader();

    // Every entry of the central directory, in archive order.
    [[nodiscard]] std::expected<std::vector<CaptureArchiveEntry>, HandoffError> entries() const;

    // Writes the entry at `index` into `out`: more bytes than `declaredSize`, fewer, or a CRC-32
    // that differs from the central directory's are LocalHandoffError::invalidMessage (the
    // writing stops at the first byte beyond the declared size).
    [[nodiscard]] std::expected<void, HandoffError> extract(std::uint64_t index, std::uint64_t declaredSize,
                                                            WritableFile& out) const;

    // Hands the entry at `index` to `consume` as it inflates, in chunks of at most 65,536 bytes,
    // so that the caller bounds what it keeps whatever the declared size says. `consume` returns
    // false to stop early, which is success (the caller knows why it stopped). A stream that is
    // corrupt or ends early, and a CRC-32 that differs from the central directory's, are
    // LocalHandoffError::invalidMessage.
    [[nodiscard]] std::expected<void, HandoffError> read(
        std::uint64_t index, const std::function<bool(std::string_view chunk)>& consume) const;

private:
    struct Close {
        void operator()(zip_t* archive) const;
    };
    explicit ZipArchiveReader(zip_t* archive);

    std::unique_ptr<zip_t, Close> archive_;
};

}  // namespace nolt
