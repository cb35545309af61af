/*
 * Converts the settings between a value and a small JSON file: load reads and decodes, save
 * encodes and writes. The defaults stand in for a file that does not exist yet. validateAccount
 * works on the value alone and compares its stored fingerprint with that of a resolved location.
 */
#include "handoff/CloudHandoffPreferences.h"

#include "core/json/JSONDocument.h"
#include "handoff/HandoffJSONMembers.h"
#include "core/json/JSONWriter.h"
#include "handoff/TransferDisk.h"

namespace nolt {

std::expected<CloudHandoffPreferences, HandoffError> CloudHandoffPreferences::load(FileSystem& files,
                                                                                   const std::filesystem::path& path) {
    if (!files.exists(path)) return CloudHandoffPreferences{};
    std::expected<std::string, HandoffError> bytes = TransferDisk::read(files, path, kMaximumBytes);
    if (!bytes) return std::unexpected(bytes.error());
    std::expected<CloudHandoffPreferences, HandoffError> preferences = decode(*bytes);
    // The version is judged here and not in decode: a file with schemaVersion 2 and otherwise
    // valid members decodes, but load refuses it.
    if (preferences && preferences->schemaVersion != 1) return handoffFailure(CloudHandoffError::invalidReceipt);
    return preferences;
}

std::expected<void, HandoffError> CloudHandoffPreferences::save(FileSystem& files,
                                                                const std::filesystem::path& path) const {
    // Encoding comes before any write, so a failure in it leaves the file on disk as it was.
    std::expected<std::string, HandoffError> bytes = encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return TransferDisk::write(files, *bytes, path);
}

std::expected<void, HandoffError> CloudHandoffPreferences::validateAccount(const CloudHandoffLocation& location) const {
    // The test for a stored fingerprint must come first, since reading an empty optional is
    // undefined.
    if (!accountFingerprint || *accountFingerprint != location.accountFingerprint) {
        return handoffFailure(CloudHandoffError::accountChanged);
    }
    return {};
}

std::expected<std::string, HandoffError> CloudHandoffPreferences::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
    // The members are written by hand in the sorted order of their keys, so a new one belongs at
    // its alphabetical place, not at the end. An empty optional writes neither key nor null.
    if (accountFingerprint) {
        writer.key("accountFingerprint");
        writer.string(*accountFingerprint);
    }
    writer.key("enabled");
    writer.boolean(enabled);
    if (folder) {
        writer.key("folder");
        writer.string(*folder);
    }
    writer.key("schemaVersion");
    writer.integer(schemaVersion);
    writer.endObject();
    return HandoffJSON::finished(std::move(writer));
}

std::expected<CloudHandoffPreferences, HandoffError> CloudHandoffPreferences::decode(std::string_view bytes) {
    auto document = JSONDocument::parse(bytes);
    if (!document) return handoffFailure(document.error());
    RecordReader reader(document->root());
    CloudHandoffPreferences preferences;
    // These reads return no status; the reader keeps a failure until finished turns it into the
    // result, so the values must not be used before that.
    reader.optional("accountFingerprint", preferences.accountFingerprint);
    reader.required("enabled", preferences.enabled);
    reader.optional("folder", preferences.folder);
    reader.required("schemaVersion", preferences.schemaVersion);
    return HandoffJSON::finished(std::move(reader), std::move(preferences));
}

}  // namespace nolt
