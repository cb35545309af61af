/*
 * Builds the ZIP archive in a libzip memory source instead of a file. The packing function creates
 * the source, opens an archive over it, adds each part with a fixed time stamp, closes the archive
 * and then reads the finished bytes back from the same source. Closing is what writes the data, so
 * the parts' text and the source must both live past that point. The helpers turn libzip errors
 * into the package's own error and release what libzip still holds.
 */
#include "core/notes/DocxPackage.h"

#include <zip.h>

#include <memory>

namespace nolt::DocxPackage {

namespace {

struct DosTime {
    zip_uint16_t time = 0;
    zip_uint16_t date = 0;
};

// The MS-DOS form of a civil time: two-second steps, years 1980...2107 (outside them the
// nearest end, which the form can hold).
DosTime dosTime(const CivilTime& civil) {
    // The fields are joined without masks, so month, day, hour, minute and second must already be
    // in their normal ranges. The year has seven bits counted from 1980, which is why 1980 + 127 =
    // 2107 is the last one.
    if (civil.year < 1980) return {0, (1 << 5) | 1};
    if (civil.year > 2107) return {(23 << 11) | (59 << 5) | 29, (127 << 9) | (12 << 5) | 31};
    // 13:45:31 becomes (13 << 11) | (45 << 5) | 15 = 28079, which reads back as 13:45:30.
    return {static_cast<zip_uint16_t>((civil.hour << 11) | (civil.minute << 5) | (civil.second / 2)),
            static_cast<zip_uint16_t>(((civil.year - 1980) << 9) | (civil.month << 5) | civil.day)};
}

// Drops one reference; libzip frees the source when the last one goes.
struct SourceFree {
    void operator()(zip_source_t* source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

DocxPackageError failure(zip_error_t* error) {
    // The text is copied first, because it may belong to the error that zip_error_fini clears.
    DocxPackageError result{zip_error_strerror(error)};
    zip_error_fini(error);
    return result;
}

// Ends the archive's life: the message belongs to the archive and is copied before zip_discard
// frees it, so callers must not touch the archive afterwards.
DocxPackageError failure(zip_t* archive) {
    DocxPackageError result{zip_strerror(archive)};
    zip_discard(archive);
    return result;
}

// The bytes that the archive wrote into its memory source.
[[nodiscard]] std::expected<std::string, DocxPackageError> contents(zip_source_t* source) {
    zip_stat_t stat;
    zip_stat_init(&stat);
    // The size is used only when libzip marks it as valid, since it decides how much is allocated
    // and read.
    if (zip_source_stat(source, &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || zip_source_open(source) != 0) {
        return std::unexpected(failure(zip_source_error(source)));
    }
    std::string bytes(stat.size, '\0');
    const zip_int64_t read = zip_source_read(source, bytes.data(), stat.size);
    zip_source_close(source);
    if (read < 0 || static_cast<zip_uint64_t>(read) != stat.size) {
        return std::unexpected(DocxPackageError{"short read of the packed document"});
    }
    return bytes;
}

}  // namespace

[[nodiscard]] std::expected<std::string, DocxPackageError> archive(const std::vector<WordprocessingML::Part>& parts,
                                                                   const CivilTime& modified) {
    const DosTime stamp = dosTime(modified);
    zip_error_t error;
    zip_error_init(&error);
    Source memory(zip_source_buffer_create(nullptr, 0, 0, &error));
    if (!memory) {
        return std::unexpected(failure(&error));
    }
    zip_t* archive = zip_open_from_source(memory.get(), ZIP_TRUNCATE, &error);
    if (!archive) {
        return std::unexpected(failure(&error));
    }
    // The open archive owns one reference to the source and zip_close gives it up. This call adds
    // a second one for `memory`; without it the source would be gone before contents() reads it.
    zip_source_keep(memory.get());  // the bytes are read back after the archive closes
    for (const WordprocessingML::Part& part : parts) {
        // The final 0 leaves ownership of the text with `parts`. libzip reads it only in
        // zip_close, so `parts` must stay unchanged until then.
        zip_source_t* entry = zip_source_buffer(archive, part.xml.data(), part.xml.size(), 0);
        if (!entry) {
            return std::unexpected(failure(archive));
        }
        // On success the archive owns `entry`; on failure it is still ours and must be freed here.
        // Without an overwrite flag, a second part with the same path fails.
        const zip_int64_t index = zip_file_add(archive, part.path.c_str(), entry, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(entry);
            return std::unexpected(failure(archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // The fastest deflate level: the parts are repetitive XML that packs well at any level.
        if (zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 1) != 0 ||
            zip_file_set_dostime(archive, at, stamp.time, stamp.date, 0) != 0) {
            return std::unexpected(failure(archive));
        }
    }
    if (zip_close(archive) != 0) {
        // A failed close leaves the archive open, so it still has to be discarded.
        return std::unexpected(failure(archive));
    }
    return contents(memory.get());
}

[[nodiscard]] std::expected<std::string, DocxPackageError> bytes(const MeetingExportDocument& document,
                                                                 const CivilTime& modified) {
    // The temporary list of parts lives until archive() returns, which covers the delayed reading
    // in zip_close.
    return archive(WordprocessingML::parts(document), modified);
}

}  // namespace nolt::DocxPackage
