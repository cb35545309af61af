/*
 * Walks the chunks of a WAVE file and gathers its metadata from either a file descriptor or a
 * buffer. Both read overloads wrap their input in a Source and hand it to readFrom, which sizes
 * each chunk, loads the handled ones and passes them to handleChunk for parsing. A Walk carries
 * the result along with the 64-bit sizes from "ds64", which must be read before a chunk that
 * relies on them. Cue points must likewise be read before the "adtl" list that names them, since
 * labels attach to markers already present; the markers are sorted only after the walk.
 */
#include "core/transcript/WaveFileReader.h"

#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"
#include "core/transcript/IXMLParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace nolt::WaveFileReader {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Where the walk reads from: a file, or a whole file in memory.
class Source {
public:
    virtual ~Source() = default;
    // The length in bytes; 0 when it cannot be known.
    virtual std::uint64_t length() = 0;
    // Up to `count` bytes from `offset` (fewer only at the end); none when the read fails.
    virtual std::optional<std::vector<std::uint8_t>> read(std::uint64_t offset, std::uint64_t count) = 0;
};

// Owns the descriptor and closes it on destruction; copying is deleted so that it is closed just
// once.
class FileSource final : public Source {
public:
    explicit FileSource(int descriptor) : descriptor_(descriptor) {}
    ~FileSource() override { ::close(descriptor_); }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    std::uint64_t length() override {
        // Moves the descriptor's file position, which does not matter because read uses pread with
        // explicit offsets. A descriptor that cannot seek reports 0, which readFrom turns into
        // notWave.
        const off_t end = ::lseek(descriptor_, 0, SEEK_END);
        return end < 0 ? 0 : static_cast<std::uint64_t>(end);
    }

    std::optional<std::vector<std::uint8_t>> read(std::uint64_t offset, std::uint64_t count) override {
        // The whole count is allocated before reading, so callers must bound it first; readFrom
        // asks for 12 or 8 bytes, or for a chunk already limited by maximumChunkBytes and the
        // file's length.
        std::vector<std::uint8_t> bytes(count);
        std::uint64_t filled = 0;
        // pread may deliver less than asked for, so it is repeated until the count is filled or
        // the file ends. An interrupted call is retried and not taken as a failure.
        while (filled < count) {
            const ssize_t got =
                ::pread(descriptor_, bytes.data() + filled, count - filled, static_cast<off_t>(offset + filled));
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return std::nullopt;
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::uint64_t>(got);
        }
        bytes.resize(filled);
        return bytes;
    }

private:
    int descriptor_;
};

class MemorySource final : public Source {
public:
    // Keeps a view, not a copy, so the caller's buffer must live as long as this source.
    explicit MemorySource(Bytes file) : file_(file) {}

    std::uint64_t length() override { return file_.size(); }

    std::optional<std::vector<std::uint8_t>> read(std::uint64_t offset, std::uint64_t count) override {
        // Must come before the subtraction below, which would wrap for an offset past the end.
        if (offset >= file_.size()) {
            return std::vector<std::uint8_t>();
        }
        const Bytes part = file_.subspan(offset, std::min<std::uint64_t>(count, file_.size() - offset));
        return std::vector<std::uint8_t>(part.begin(), part.end());
    }

private:
    Bytes file_;
};

// Little-endian numbers at an offset of a buffer; 0 when the buffer ends before the number does.
template <class Number>
Number readNumber(Bytes bytes, std::uint64_t offset) {
    // The offset is tested first so that the subtraction cannot wrap.
    if (offset > bytes.size() || bytes.size() - offset < sizeof(Number)) {
        return 0;
    }
    Number value = 0;
    // Goes from the last byte to the first, shifting as it goes: the bytes 10 27 (hex) give 0x27,
    // then 0x2710, which is 10,000.
    for (std::size_t i = sizeof(Number); i-- > 0;) {
        value = static_cast<Number>((value << 8) | bytes[offset + i]);
    }
    return value;
}

std::uint16_t readUInt16(Bytes bytes, std::uint64_t offset) { return readNumber<std::uint16_t>(bytes, offset); }
std::uint32_t readUInt32(Bytes bytes, std::uint64_t offset) { return readNumber<std::uint32_t>(bytes, offset); }
std::uint64_t readUInt64(Bytes bytes, std::uint64_t offset) { return readNumber<std::uint64_t>(bytes, offset); }

// At most `length` bytes from `start`, cut at the buffer's end; nothing from or past the end.
Bytes slice(Bytes bytes, std::uint64_t start, std::uint64_t length) {
    if (start >= bytes.size()) {
        return {};
    }
    return bytes.subspan(start, std::min<std::uint64_t>(length, bytes.size() - start));
}

// A four-byte chunk ID as text, bad bytes replaced.
std::string chunkID(Bytes bytes, std::uint64_t offset) {
    // Near the buffer's end the ID comes out shorter than four bytes and so matches none of the
    // handled names.
    const Bytes id = slice(bytes, offset, 4);
    return Utf8::repaired(std::string_view(reinterpret_cast<const char*>(id.data()), id.size()));
}

// Must list the same IDs as handleChunk: one missing here is never loaded, and one missing there
// is loaded for nothing. IDs are four bytes long, hence the trailing space in "fmt " and "cue ".
bool isHandled(std::string_view id) {
    return id == "ds64" || id == "fmt " || id == "bext" || id == "cue " || id == "LIST" || id == "iXML";
}

struct Walk {
    WaveMetadata metadata;
    std::map<std::string, std::uint64_t> ds64Sizes;
    std::optional<std::uint64_t> ds64DataSize;
};

void parseDS64(Bytes bytes, Walk& walk) {
    if (bytes.size() < 16) {
        walk.ds64DataSize.reset();
        return;
    }
    // The data size needs only the first 16 bytes, so it is kept even when the chunk is too short
    // for the table that starts at byte 28.
    walk.ds64DataSize = readUInt64(bytes, 8);
    if (bytes.size() < 28) {
        return;
    }
    const std::uint32_t count = readUInt32(bytes, 24);
    // Entries past the end of the chunk are ignored, so the walk stops at the chunk's end
    // whatever count the chunk claims.
    for (std::uint64_t i = 0, at = 28; i < count && at + 12 <= bytes.size(); ++i, at += 12) {
        // A repeated ID keeps its last size.
        walk.ds64Sizes[chunkID(bytes, at)] = readUInt64(bytes, at + 4);
    }
}

void parseFormat(Bytes bytes, WaveMetadata& metadata) {
    if (bytes.size() < 16) {
        return;
    }
    metadata.formatTag = readUInt16(bytes, 0);
    metadata.channels = readUInt16(bytes, 2);
    metadata.sampleRate = readUInt32(bytes, 4);
    metadata.blockAlign = readUInt16(bytes, 12);
    metadata.bitsPerSample = readUInt16(bytes, 14);
    // 0xFFFE marks the extensible format, whose actual tag is the first two bytes of the subformat
    // at offset 24. With 01 00 there the tag becomes 1; a chunk under 26 bytes keeps 0xFFFE.
    if (*metadata.formatTag == 0xFFFE && bytes.size() >= 26) {
        metadata.formatTag = readUInt16(bytes, 24);
    }
}

std::optional<BroadcastExtension> parseBroadcast(Bytes bytes) {
    // 348 is where the last fixed field read here ends: the two-byte version at offset 346. The
    // coding history is optional and starts at 602.
    if (bytes.size() < 348) {
        return std::nullopt;
    }
    BroadcastExtension extension;
    extension.description = text(slice(bytes, 0, 256));
    extension.originator = text(slice(bytes, 256, 32));
    extension.originatorReference = text(slice(bytes, 288, 32));
    extension.originationDate = text(slice(bytes, 320, 10));
    extension.originationTime = text(slice(bytes, 330, 8));
    extension.timeReferenceSamples = readUInt64(bytes, 338);
    extension.version = readUInt16(bytes, 346);
    if (bytes.size() > 602) {
        extension.codingHistory = text(slice(bytes, 602, bytes.size() - 602));
    }
    return extension;
}

std::vector<WaveMarker> parseCues(Bytes bytes) {
    std::vector<WaveMarker> markers;
    const std::uint32_t count = readUInt32(bytes, 0);
    // Each cue point takes 24 bytes, so a 52-byte chunk yields at most two (at 4 and 28), whatever
    // its count says. A chunk too short for the count reads as 0 and gives no markers.
    for (std::uint64_t i = 0, at = 4; i < count && at + 24 <= bytes.size(); ++i, at += 24) {
        markers.push_back(WaveMarker{.id = readUInt32(bytes, at), .sampleOffset = readUInt32(bytes, at + 20)});
    }
    return markers;
}

void attachToMarker(std::string_view id, Bytes data, std::vector<WaveMarker>& markers) {
    if (data.size() < 4 || (id != "labl" && id != "note")) {
        return;
    }
    const std::uint32_t cueID = readUInt32(data, 0);
    // If several markers share the ID, the first one gets the text.
    const auto marker =
        std::find_if(markers.begin(), markers.end(), [&](const WaveMarker& m) { return m.id == cueID; });
    if (marker == markers.end()) {
        return;
    }
    std::string value = text(slice(data, 4, data.size() - 4));
    std::optional<std::string>& field = id == "labl" ? marker->label : marker->note;
    // A blank text clears the field, so a label that is present has something to show, and a later
    // entry for the same cue replaces an earlier one.
    field = value.empty() ? std::nullopt : std::optional<std::string>(std::move(value));
}

void parseList(Bytes bytes, WaveMetadata& metadata) {
    if (bytes.size() < 4) {
        return;
    }
    const std::string type = chunkID(bytes, 0);
    if (type != "INFO" && type != "adtl") {
        return;
    }
    std::uint64_t offset = 4;
    // The first test matters after an odd-sized last entry without its padding byte: the offset
    // then lies one past the end, and the subtraction alone would wrap.
    while (offset <= bytes.size() && bytes.size() - offset >= 8) {
        const std::string id = chunkID(bytes, offset);
        const std::uint64_t size = readUInt32(bytes, offset + 4);
        const std::uint64_t dataStart = offset + 8;
        // An entry that claims more than is left ends the list; entries already read are kept.
        if (size > bytes.size() - dataStart) {
            return;
        }
        const Bytes data = bytes.subspan(dataStart, size);
        if (type == "INFO") {
            metadata.info[id] = text(data);
        } else {
            attachToMarker(id, data, metadata.markers);
        }
        // Entries start at even offsets, so an odd size is followed by one padding byte: 5 bytes
        // of data at 12 put the next entry at 18.
        offset = dataStart + size + (size & 1);
    }
}

void handleChunk(std::string_view id, Bytes bytes, Walk& walk) {
    WaveMetadata& metadata = walk.metadata;
    if (id == "ds64") {
        parseDS64(bytes, walk);
    } else if (id == "fmt ") {
        parseFormat(bytes, metadata);
    } else if (id == "bext") {
        // A second chunk of this kind replaces the first, even when it is too short and gives
        // none; the same goes for the cue points below.
        metadata.broadcast = parseBroadcast(bytes);
    } else if (id == "cue ") {
        metadata.markers = parseCues(bytes);
    } else if (id == "LIST") {
        parseList(bytes, metadata);
    } else if (id == "iXML") {
        metadata.iXML = IXMLParser::parse(bytes);
    }
}

bool startsWith(Bytes bytes, std::uint64_t offset, std::string_view text) {
    const Bytes part = slice(bytes, offset, text.size());
    // The sizes are compared first, so text cut off by the buffer's end is a mismatch and memcmp
    // stays within the slice.
    return part.size() == text.size() && std::memcmp(part.data(), text.data(), text.size()) == 0;
}

[[nodiscard]] std::expected<WaveMetadata, WaveReadError> readFrom(Source& source) {
    const std::uint64_t length = source.length();
    // Besides ruling out files too short for the header, this keeps `length - 8` in the loop
    // condition from wrapping.
    if (length < 12) {
        return std::unexpected(WaveReadError::notWave);
    }
    const auto header = source.read(0, 12);
    if (!header || header->size() != 12 || !startsWith(*header, 8, "WAVE")) {
        return std::unexpected(WaveReadError::notWave);
    }
    Walk walk;
    if (startsWith(*header, 0, "RF64") || startsWith(*header, 0, "BW64")) {
        walk.metadata.isRF64 = true;
    } else if (!startsWith(*header, 0, "RIFF")) {
        return std::unexpected(WaveReadError::notWave);
    }
    // The RIFF size in bytes 4-7 is never trusted: the file's length alone bounds the walk.
    WaveMetadata& metadata = walk.metadata;
    std::uint64_t offset = 12;
    bool first = true;
    // A full chunk header must fit, which also guarantees that dataStart is at most the length.
    while (offset <= length - 8) {
        const auto chunkHeader = source.read(offset, 8);
        if (!chunkHeader || chunkHeader->size() < 8) {
            break;
        }
        const std::string id = chunkID(*chunkHeader, 0);
        const std::uint32_t size32 = readUInt32(*chunkHeader, 4);
        const std::uint64_t dataStart = offset + 8;
        std::uint64_t size = size32;
        // In a 64-bit file this value means that the size is in "ds64". In a plain RIFF file it is
        // an ordinary size and is cut to the file's length below.
        if (metadata.isRF64 && size32 == 0xFFFF'FFFF) {
            if (id == "data" && walk.ds64DataSize) {
                size = *walk.ds64DataSize;
            } else if (const auto entry = walk.ds64Sizes.find(id); entry != walk.ds64Sizes.end()) {
                size = entry->second;
            } else {
                return std::unexpected(WaveReadError::missingDS64);
            }
        }
        // Only the first chunk may supply the 64-bit sizes' presence check, so a 64-bit file that
        // opens with anything else is refused outright.
        if (metadata.isRF64 && first && id != "ds64") {
            return std::unexpected(WaveReadError::missingDS64);
        }
        // Compared without adding, so that a 64-bit size cannot wrap around.
        if (size > length - dataStart) {
            metadata.isTruncated = true;
            // The shortened chunk is still processed below with the bytes that exist, and only
            // then does the walk end.
            size = length - dataStart;
        }
        if (id == "data") {
            // Only the size is noted; the audio is stepped over. In a truncated file this is the
            // number of bytes actually there.
            metadata.dataByteCount = size;
        } else if (size <= maximumChunkBytes && isHandled(id)) {
            const auto body = source.read(dataStart, size);
            // A failed or empty read skips this chunk alone, and the walk goes on with the next.
            if (body && !body->empty()) {
                handleChunk(id, *body, walk);
            }
        }
        if (metadata.isTruncated) {
            break;
        }
        // dataStart + size is at most the length here, so this cannot wrap either.
        offset = dataStart + size + (size & 1);
        first = false;
    }
    // Cue points may be stored in any order. The ID settles equal offsets, so the result does not
    // depend on how the file lists them.
    std::stable_sort(metadata.markers.begin(), metadata.markers.end(), [](const WaveMarker& a, const WaveMarker& b) {
        return a.sampleOffset != b.sampleOffset ? a.sampleOffset < b.sampleOffset : a.id < b.id;
    });
    return std::move(walk.metadata);
}

}  // namespace

[[nodiscard]] std::expected<WaveMetadata, WaveReadError> read(const std::filesystem::path& path) {
    // Non-blocking, so that a FIFO put in the file's place cannot hold the open forever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0) {
        return std::unexpected(WaveReadError::unreadable);
    }
    // The source takes over the descriptor, which is therefore closed on each way out of readFrom.
    FileSource source(descriptor);
    return readFrom(source);
}

[[nodiscard]] std::expected<WaveMetadata, WaveReadError> read(std::span<const std::uint8_t> file) {
    MemorySource source(file);
    return readFrom(source);
}

std::string text(std::span<const std::uint8_t> bytes) {
    // A field that fills its whole width has no zero byte; the search then returns the end and all
    // bytes count.
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()),
                               static_cast<std::size_t>(zero - bytes.begin()));
    if (Utf8::isValid(raw)) {
        return std::string(Whitespace::trimmed(raw));
    }
    std::string decoded;
    // A Latin-1 byte takes at most two bytes in UTF-8, so this is always enough.
    decoded.reserve(raw.size() * 2);
    for (const char byte : raw) {
        // Latin-1 values equal Unicode code points: 0xE9 becomes C3 A9. The cast keeps bytes from
        // 0x80 up from turning negative where char is signed.
        Utf8::append(decoded, static_cast<unsigned char>(byte));
    }
    return std::string(Whitespace::trimmed(decoded));
}

}  // namespace nolt::WaveFileReader
