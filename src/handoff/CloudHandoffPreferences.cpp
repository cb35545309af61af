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
    if (preferences && preferences->schemaVersion != 1) return handoffFailure(CloudHandoffError::invalidReceipt);
    return preferences;
}

std::expected<void, HandoffError> CloudHandoffPreferences::save(FileSystem& files, const std::filesystem::path& path) const {
    std::expected<std::string, HandoffError> bytes = encoded();
    if (!bytes) return std::unexpected(bytes.error());
    return TransferDisk::write(files, *bytes, path);
}

std::expected<void, HandoffError> CloudHandoffPreferences::validateAccount(const CloudHandoffLocation& location) const {
    if (!accountFingerprint || *accountFingerprint != location.accountFingerprint) {
        return handoffFailure(CloudHandoffError::accountChanged);
    }
    return {};
}

std::expected<std::string, HandoffError> CloudHandoffPreferences::encoded() const {
    JSONWriter writer(TransferDisk::kEncodingStyle);
    writer.beginObject();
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
    auto object = document->root().object();
    if (!object) return handoffFailure(object.error());
    auto fingerprint = object->optional<std::string_view>("accountFingerprint");
    if (!fingerprint) return handoffFailure(fingerprint.error());
    auto enabled = object->required<bool>("enabled");
    if (!enabled) return handoffFailure(enabled.error());
    auto folder = object->optional<std::string_view>("folder");
    if (!folder) return handoffFailure(folder.error());
    auto version = object->required<std::int64_t>("schemaVersion");
    if (!version) return handoffFailure(version.error());
    CloudHandoffPreferences preferences;
    preferences.schemaVersion = *version;
    preferences.enabled = *enabled;
    if (*fingerprint) preferences.accountFingerprint = std::string(**fingerprint);
    if (*folder) preferences.folder = std::string(**folder);
    return preferences;
}

}  // namespace nolt
