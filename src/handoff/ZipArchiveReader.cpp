/*
 * Turns libzip's view of an archive into entry descriptions and checked byte streams. A caller
 * opens the archive, lists its entries, and passes an entry's index and declared size back to
 * extract(), or its index to read(). extract() is built on read(): read() inflates and checks the
 * CRC-32, while extract()'s callback enforces the size and writes to the file. Content that
 * contradicts the archive's own records becomes invalidMessage, whereas other libzip failures
 * mostly keep their code and text in a ZipError. All calls share the one handle, which the reader
 * closes when destroyed.
 */
#include "handoff/ZipArchiveReader.h"

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <array>

namespace nolt {

namespace {

constexpr std::size_t kBufferSize = 65'536;
constexpr std::uint32_t kDosDirectory = 0x10;

std::unexpected<HandoffError> refused() { return handoffFailure(LocalHandoffError::invalidMessage); }

// The text from zip_error_strerror belongs to `error`, so it is copied into the ZipError before
// the caller finalises that object.
std::unexpected<HandoffError> zipFailure(zip_error_t* error) {
    ZipError result{zip_error_code_zip(error), zip_error_strerror(error)};
    return handoffFailure(std::move(result));
}

// For Unix and macOS entries the high 16 bits hold the mode. Attributes 0x81A40000 give 0x81A4,
// octal 100644; masked with S_IFMT that leaves S_IFREG, a file. A high half of 0xA1FF, octal
// 120777, is a symbolic link.
CaptureArchiveEntry::Type typeOf(zip_uint8_t system, zip_uint32_t attributes, std::string_view name) {
    using Type = CaptureArchiveEntry::Type;
    const bool slashed = name.ends_with('/');
    // Both write a Unix mode in the high half of the attributes.
    if (system == ZIP_OPSYS_UNIX || system == ZIP_OPSYS_OS_X) {
        switch ((attributes >> 16) & S_IFMT) {
            case 0: return slashed ? Type::folder : Type::file;  // no mode recorded
            // A trailing slash outweighs a regular-file mode, so "a/" is a folder even when its
            // mode says file.
            case S_IFREG: return slashed ? Type::folder : Type::file;
            case S_IFDIR: return Type::folder;
            case S_IFLNK: return Type::symbolicLink;
            default: return Type::other;
        }
    }
    // The conditional binds last: either the slash or the DOS directory bit makes a folder. Links
    // cannot be recognised on this path.
    return slashed || (attributes & kDosDirectory) ? Type::folder : Type::file;
}

// Keeps the nine access bits plus set-user-ID, set-group-ID and sticky, so 0x81A40000 gives octal
// 644. Zero can mean either that no Unix mode was recorded or that the mode grants nothing.
std::uint32_t permissionsOf(zip_uint8_t system, zip_uint32_t attributes) {
    if (system != ZIP_OPSYS_UNIX && system != ZIP_OPSYS_OS_X) return 0;
    return (attributes >> 16) & 07777;
}

}  // namespace

// zip_discard frees the handle without writing anything back, which suits an archive that is only
// read.
void ZipArchiveReader::Close::operator()(zip_t* archive) const { zip_discard(archive); }

ZipArchiveReader::ZipArchiveReader(zip_t* archive) : archive_(archive) {}
// A moved-from reader holds no handle; it may only be destroyed or assigned to.
ZipArchiveReader::ZipArchiveReader(ZipArchiveReader&&) noexcept = default;
ZipArchiveReader& ZipArchiveReader::operator=(ZipArchiveReader&&) noexcept = default;
ZipArchiveReader::~ZipArchiveReader() = default;

std::expected<ZipArchiveReader, HandoffError> ZipArchiveReader::open(const std::filesystem::path& archive) {
    int code = 0;
    zip_t* handle = zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!handle) {
        // Local headers that disagree with the central directory, or one name given twice.
        if (code == ZIP_ER_INCONS || code == ZIP_ER_EXISTS) return refused();
        // zip_open reports only a number on failure, so an error object is built around it to
        // obtain the text. The result must be made before zip_error_fini releases that object.
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        auto result = zipFailure(&error);
        zip_error_fini(&error);
        return result;
    }
    return ZipArchiveReader(handle);
}

std::expected<std::vector<CaptureArchiveEntry>, HandoffError> ZipArchiveReader::entries() const {
    const zip_int64_t count = zip_get_num_entries(archive_.get(), 0);
    std::vector<CaptureArchiveEntry> list;
    // A negative count would become a huge size if cast, so it reserves nothing; the loop below
    // then does not run and the list stays empty.
    list.reserve(count > 0 ? static_cast<std::size_t>(count) : 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        zip_stat_t stat;
        zip_stat_init(&stat);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Raw names: no code-page translation may turn a refused name into an accepted one.
        if (zip_stat_index(archive_.get(), index, ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE) ||
            zip_file_get_external_attributes(archive_.get(), index, 0, &system, &attributes) != 0) {
            // One unreadable entry fails the whole listing, so a caller never works from a partial
            // list.
            return zipFailure(zip_get_error(archive_.get()));
        }
        list.push_back(CaptureArchiveEntry{.index = index,
                                           .path = stat.name,
                                           .type = typeOf(system, attributes, stat.name),
                                           .declaredSize = stat.size,
                                           .permissions = permissionsOf(system, attributes)});
    }
    return list;
}

// On failure, chunks already appended stay in `out`; discarding the partial file is up to the
// caller.
std::expected<void, HandoffError> ZipArchiveReader::extract(std::uint64_t index, std::uint64_t declaredSize,
                                                            WritableFile& out) const {
    std::uint64_t written = 0;
    std::expected<void, HandoffError> stopped;
    auto read = this->read(index, [&](std::string_view chunk) {
        // `written` never exceeds `declaredSize`, so the subtraction cannot wrap. With 100
        // declared and 90 written, a chunk of 20 exceeds the remaining 10 and is refused before
        // any of it is appended.
        if (chunk.size() > declaredSize - written) {
            stopped = refused();  // more than declared: a bomb stops here
            return false;
        }
        if (auto appended = out.append(chunk); !appended) {
            stopped = handoffFailure(appended.error());
            return false;
        }
        written += chunk.size();
        return true;
    });
    if (!read) return read;
    // read() counts a stop by the callback as success, so the callback's own reason has to be
    // looked at separately. Only after both does a total below the declared size mean a short
    // entry.
    if (!stopped) return stopped;
    if (written != declaredSize) return refused();
    return {};
}

std::expected<void, HandoffError> ZipArchiveReader::read(
    std::uint64_t index, const std::function<bool(std::string_view chunk)>& consume) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_.get(), index, 0, &stat) != 0) return zipFailure(zip_get_error(archive_.get()));
    // Without a recorded CRC there is nothing to compare against, so the entry is refused before
    // it is opened.
    if (!(stat.valid & ZIP_STAT_CRC)) return refused();
    zip_file_t* file = zip_fopen_index(archive_.get(), index, 0);
    if (!file) return zipFailure(zip_get_error(archive_.get()));
    std::array<char, kBufferSize> buffer;
    // Calling crc32 with Z_NULL yields zlib's required starting value; each chunk is then folded
    // into it.
    uLong crc = crc32(0L, Z_NULL, 0);
    std::expected<void, HandoffError> result;
    for (;;) {
        const zip_int64_t count = zip_fread(file, buffer.data(), buffer.size());
        if (count < 0) {
            // A stream that is corrupt, or ends early, or whose CRC libzip finds wrong.
            result = refused();
            break;
        }
        if (count == 0) {
            // The checksum is compared only at the end of the stream. If `consume` stops early,
            // the bytes it has already received remain unverified.
            if (crc != stat.crc) result = refused();
            break;
        }
        const std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
        if (!consume(chunk)) break;
    }
    // Failures leave the loop by break rather than return so that the entry is closed on every
    // path.
    zip_fclose(file);
    return result;
}

}  // namespace nolt
