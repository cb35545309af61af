// The remembered passed audio check: when it passed, the build of the app that ran it (the
// SHA-256 of its executable), both tracks' highest levels and the devices it ran with. It
// counts only for that very build and those very devices, and never expires by age. Stored as
// compact JSON under "lastSuccessfulAudioCheck" in this device's defaults; at most one.
//
// AudioCheckStore holds the executable's fingerprint (computed once per process) and the rules
// by which the app model remembers, forgets and reads the receipt. Plain values; the store's
// functions run on the main thread, as the defaults do; the fingerprint may be read anywhere.
#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/capture/AudioRouteIdentity.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

struct AudioCheckReceipt {
    static constexpr std::string_view defaultsKey = "lastSuccessfulAudioCheck";

    Timestamp checkedAt;
    std::string executableFingerprint;
    double microphoneLevel = 0;
    double systemLevel = 0;
    std::optional<AudioRouteIdentity> routeIdentity;

    // Same build, a current route, the same two devices, both levels finite and audible.
    bool isValid(std::string_view fingerprint, const std::optional<AudioRouteIdentity>& route) const;

    // Keys in field order; "routeIdentity" may be absent or null; unknown keys are ignored.
    [[nodiscard]] static std::expected<AudioCheckReceipt, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const AudioCheckReceipt&) const = default;
};

namespace AudioCheckStore {

// The SHA-256 (64 lower-case hex digits) of this process's executable, read through `files` on
// first use and kept, absent or not, for the life of the process.
const std::optional<std::string>& currentExecutableFingerprint(FileSystem& files);
// The same for the executable at `path`, read now (what the above computes once).
std::optional<std::string> fingerprint(FileSystem& files, const std::filesystem::path& path);

// After a check: a report that did not pass forgets the stored receipt. A passing one is stored
// and returned when the fingerprint is known, the current route has an identity, the report's
// route at its end (when it has both devices) is that same route, and both tracks have levels;
// otherwise nothing is stored and the earlier receipt stays.
std::optional<AudioCheckReceipt> remember(Defaults& defaults, const CaptureDiagnosticReport& report,
                                          const std::optional<std::string>& fingerprint, const AudioRoute& current,
                                          Timestamp now);

// The stored receipt when it reads and is valid for this build and route; an invalid or
// unreadable one is left stored, so that it counts again once the same devices return.
std::optional<AudioCheckReceipt> recall(const Defaults& defaults, const std::optional<std::string>& fingerprint,
                                        const AudioRoute& current);

// Forgets the stored receipt (a failed check, a recording that could not start, a fallback).
void forget(Defaults& defaults);

}  // namespace AudioCheckStore

}  // namespace nolt
