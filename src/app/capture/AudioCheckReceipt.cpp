/*
 * Keeps one passed audio check as a JSON string in the defaults and decides whether it still
 * counts. remember() takes a finished report, checks it against the current route and writes the
 * receipt; recall() parses the string back and hands it to isValid(), which compares build,
 * devices and levels. Both need the executable's fingerprint, which is computed once and shared by
 * the whole process. A failure on either path gives an empty result, not an error.
 */
#include "app/capture/AudioCheckReceipt.h"

#include <cmath>
#include <mutex>

#include "core/base/SHA256.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"

namespace nolt {

namespace {

// The finite test matters for positive infinity, which would pass the comparison; NaN fails both.
bool audible(double level) { return std::isfinite(level) && level >= CaptureDiagnosticTrack::audibleLevel; }

}  // namespace

// Both routes must be present: a receipt stored without one still decodes but does not count, and
// neither does any receipt while a current device is missing.
bool AudioCheckReceipt::isValid(std::string_view fingerprint, const std::optional<AudioRouteIdentity>& route) const {
    if (executableFingerprint != fingerprint || !route || !routeIdentity) return false;
    if (routeIdentity->inputUID != route->inputUID || routeIdentity->outputUID != route->outputUID) return false;
    return audible(microphoneLevel) && audible(systemLevel);
}

std::expected<AudioCheckReceipt, JSONError> AudioCheckReceipt::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AudioCheckReceipt receipt;
    reader.required("checkedAt", receipt.checkedAt);
    reader.required("executableFingerprint", receipt.executableFingerprint);
    reader.required("microphoneLevel", receipt.microphoneLevel);
    reader.required("systemLevel", receipt.systemLevel);
    // Absence is no decoding error here; isValid() turns such a receipt down later.
    reader.optional("routeIdentity", receipt.routeIdentity);
    // The reads above return nothing that is checked, so a missing or malformed member comes out
    // here as the error.
    return std::move(reader).finish(std::move(receipt));
}

void AudioCheckReceipt::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "checkedAt", checkedAt);
    RecordCoding::encodeMember(writer, "executableFingerprint", executableFingerprint);
    RecordCoding::encodeMember(writer, "microphoneLevel", microphoneLevel);
    RecordCoding::encodeMember(writer, "systemLevel", systemLevel);
    RecordCoding::encodeMember(writer, "routeIdentity", routeIdentity);
    writer.endObject();
}

namespace AudioCheckStore {

std::optional<std::string> fingerprint(FileSystem& files, const std::filesystem::path& path) {
    std::expected<SHA256::Digest, FileError> digest = files.sha256OfFile(path);
    if (!digest) return std::nullopt;
    return SHA256::hex(*digest);
}

const std::optional<std::string>& currentExecutableFingerprint(FileSystem& files) {
    // A function-local static is initialised once even when threads race to it; later calls ignore
    // their `files`.
    static const std::optional<std::string> computed = fingerprint(files, "/proc/self/exe");
    return computed;
}

void forget(Defaults& defaults) { defaults.remove(AudioCheckReceipt::defaultsKey); }

std::optional<AudioCheckReceipt> remember(Defaults& defaults, const CaptureDiagnosticReport& report,
                                          const std::optional<std::string>& fingerprint, const AudioRoute& current,
                                          Timestamp now) {
    // Tested before anything else, so a failed check clears the receipt even when the fingerprint
    // or route is unknown.
    if (!report.passed()) {
        forget(defaults);
        return std::nullopt;
    }
    const std::optional<AudioRouteIdentity> identity = AudioRouteIdentity::of(current);
    const std::optional<AudioRouteIdentity> atEnd = AudioRouteIdentity::of(report.routeAtEnd);
    const CaptureDiagnosticTrack* microphone = report.track(AudioArtifact::Source::microphone);
    const CaptureDiagnosticTrack* system = report.track(AudioArtifact::Source::system);
    // A route that changed during the check proves nothing about the current one. With current
    // A/B, an end route of A/C stores nothing, while an end route lacking a device has no identity
    // and is let through.
    if (!fingerprint || !identity || (atEnd && atEnd != identity)) return std::nullopt;
    // Only the presence of the levels is tested here; isValid() judges their loudness at recall.
    if (!microphone || !system || !microphone->maxLevel || !system->maxLevel) return std::nullopt;
    const AudioCheckReceipt receipt{.checkedAt = now,
                                    .executableFingerprint = *fingerprint,
                                    .microphoneLevel = *microphone->maxLevel,
                                    .systemLevel = *system->maxLevel,
                                    .routeIdentity = identity};
    JSONWriter writer(JSONStyle::compact);
    receipt.toJSON(writer);
    std::expected<std::string, JSONError> bytes = std::move(writer).finish();
    // Returning before set() leaves the earlier receipt in place.
    if (!bytes) return std::nullopt;
    defaults.set(AudioCheckReceipt::defaultsKey, std::move(*bytes));
    return receipt;
}

std::optional<AudioCheckReceipt> recall(const Defaults& defaults, const std::optional<std::string>& fingerprint,
                                        const AudioRoute& current) {
    if (!fingerprint) return std::nullopt;
    const std::optional<std::string> stored = defaults.get<std::string>(AudioCheckReceipt::defaultsKey);
    if (!stored) return std::nullopt;
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*stored);
    if (!document) return std::nullopt;
    std::expected<AudioCheckReceipt, JSONError> receipt = AudioCheckReceipt::fromJSON(document->root());
    if (!receipt || !receipt->isValid(*fingerprint, AudioRouteIdentity::of(current))) return std::nullopt;
    return *receipt;
}

}  // namespace AudioCheckStore

}  // namespace nolt
