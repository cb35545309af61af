// The descriptor of one transferred file: which capture, what kind, its name, its exact length
// and SHA-256. It is the per-file entry of the local capture manifest and what a watch sends
// with each packet. Decoding never validates; validate() applies the rules of each kind and
// verify() checks that bytes are the described file. A plain value: any thread.
#pragma once

#include "core/base/UUID.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"
#include "handoff/HandoffError.h"

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct WatchTransferFile {
    enum class Kind { segment, manifest, photo };

    std::int64_t schemaVersion = 1;
    UUID captureID;
    Kind kind = Kind::segment;
    std::string name;
    std::int64_t byteCount = 0;
    std::string sha256;  // 64 lower-case hexadecimal digits

    // The descriptor of `data`, validated (invalidPacket when it breaks a rule of its kind).
    static std::expected<WatchTransferFile, HandoffError> make(const UUID& captureID, Kind kind, std::string name,
                                                               std::string_view data);

    // Segments "0001.aac" to "4096.aac" of 1 byte to 8 MiB, the manifest "manifest.json" of
    // 1 byte to 1 MiB, photos "<UPPER-CASE UUID>.jpg" of 1 byte to 4 MiB; schema version 1 and
    // a lower-case digest. Anything else is WatchTransferError::invalidPacket.
    std::expected<void, HandoffError> validate() const;
    // validate(), then the length and the digest of `data` against the descriptor.
    std::expected<void, HandoffError> verify(std::string_view data) const;

    // The object with its six members; the writer's style orders them.
    void write(JSONWriter& writer) const;
    // The descriptor `reader` reads; the reader holds the failure, if any.
    static WatchTransferFile read(RecordReader& reader);
    // A JSON array of descriptors in list order.
    static void writeList(JSONWriter& writer, const std::vector<WatchTransferFile>& files);

    friend bool operator==(const WatchTransferFile&, const WatchTransferFile&) = default;
};

}  // namespace nolt
