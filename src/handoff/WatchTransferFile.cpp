/*
 * Builds, checks and converts the descriptor of one transferred file. The rules for names and
 * sizes depend on the kind and sit in small helpers that validate() combines; make() and verify()
 * both go through validate(), so neither accepts a descriptor that breaks them. Reading from JSON
 * fills the fields without applying those rules, so a decoded descriptor still has to be validated
 * before its name or length is relied on.
 */
#include "handoff/WatchTransferFile.h"

#include "core/base/SHA256.h"
#include "handoff/CapturePhoto.h"
#include "handoff/HandoffJSONMembers.h"

#include <algorithm>
#include <array>

namespace nolt {

namespace {

using Kind = WatchTransferFile::Kind;

// Indexed by the value of Kind, for writing and for reading, so the order must match the enum's.
constexpr std::array<std::string_view, 3> kKindNames = {"segment", "manifest", "photo"};

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool validName(Kind kind, std::string_view name) {
    switch (kind) {
        case Kind::photo: return CapturePhoto::validFileName(name);
        case Kind::manifest: return name == "manifest.json";
        case Kind::segment: {
            if (name.size() != 8 || name.substr(4) != ".aac" || !std::all_of(name.begin(), name.begin() + 4, isDigit)) {
                return false;
            }
            // "0042.aac" gives 42. "0000.aac" has the right shape but falls below 1, and
            // "4097.aac" is past the end.
            const int number = (name[0] - '0') * 1000 + (name[1] - '0') * 100 + (name[2] - '0') * 10 + (name[3] - '0');
            return number >= 1 && number <= 4096;
        }
    }
    return false;
}

std::int64_t byteLimit(Kind kind) {
    switch (kind) {
        case Kind::segment: return 8'388'608;
        case Kind::manifest: return 1'048'576;
        case Kind::photo: return 4'194'304;
    }
    // Reached only by a value outside the enum; a limit of 0 then refuses every byte count, as
    // validate() also wants at least 1.
    return 0;
}

// Upper-case digits are refused because verify() compares digests as text, where "AB" and "ab"
// differ.
bool lowerHexDigest(std::string_view text) {
    return text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](char c) { return isDigit(c) || (c >= 'a' && c <= 'f'); });
}

}  // namespace

std::expected<WatchTransferFile, HandoffError> WatchTransferFile::make(const UUID& captureID, Kind kind,
                                                                       std::string name, std::string_view data) {
    // The values follow the order in which the struct declares its fields; reordering those means
    // changing this line too.
    WatchTransferFile file{
        1, captureID, kind, std::move(name), static_cast<std::int64_t>(data.size()), SHA256::hexDigest(data)};
    if (auto valid = file.validate(); !valid) return std::unexpected(valid.error());
    return file;
}

std::expected<void, HandoffError> WatchTransferFile::validate() const {
    if (!validName(kind, name) || schemaVersion != 1 || byteCount < 1 || byteCount > byteLimit(kind) ||
        !lowerHexDigest(sha256)) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    return {};
}

std::expected<void, HandoffError> WatchTransferFile::verify(std::string_view data) const {
    if (auto valid = validate(); !valid) return valid;
    // The length is compared first, so data of the wrong size is refused without being hashed.
    if (static_cast<std::int64_t>(data.size()) != byteCount || SHA256::hexDigest(data) != sha256) {
        return handoffFailure(WatchTransferError::invalidPacket);
    }
    return {};
}

void WatchTransferFile::write(JSONWriter& writer) const {
    writer.beginObject();
    writer.key("byteCount");
    writer.integer(byteCount);
    writer.key("captureID");
    writer.string(captureID.text());
    writer.key("kind");
    writer.string(kKindNames[static_cast<std::size_t>(kind)]);
    writer.key("name");
    writer.string(name);
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.key("sha256");
    writer.string(sha256);
    writer.endObject();
}

WatchTransferFile WatchTransferFile::read(RecordReader& reader) {
    WatchTransferFile file;
    reader.required("schemaVersion", file.schemaVersion);
    HandoffJSON::requiredUUID(reader, "captureID", file.captureID);
    std::string kindText;
    reader.required("kind", kindText);
    // Leaves before the lookup, so a missing member isn't followed by a complaint about an empty
    // kind. The caller must ask the reader, not the returned value, whether decoding worked.
    if (reader.failed()) return file;
    const auto* kind = std::find(kKindNames.begin(), kKindNames.end(), kindText);
    if (kind == kKindNames.end()) {
        reader.fail(HandoffJSON::mismatch("kind", "segment, manifest or photo"));
        return file;
    }
    // The position in the table is the enum value: "photo" is at index 2, which is Kind::photo.
    file.kind = static_cast<Kind>(kind - kKindNames.begin());
    reader.required("name", file.name);
    reader.required("byteCount", file.byteCount);
    reader.required("sha256", file.sha256);
    return file;
}

void WatchTransferFile::writeList(JSONWriter& writer, const std::vector<WatchTransferFile>& files) {
    writer.beginArray();
    for (const WatchTransferFile& file : files) file.write(writer);
    writer.endArray();
}

}  // namespace nolt
