// One saved recording file of a meeting: a microphone track, a call or system audio track or
// an imported audio file, kept in the meeting's `audio` list. It only describes the file, whose
// `relativePath` is relative to the meeting's folder; a removed recording keeps its record
// with `removedAt` set, its identity, fingerprint and times included.
//
// Read strictly: "id", "source", "relativePath" and "segment" are required, a present value of
// the wrong type fails the record (the meeting then keeps it raw), and keys it does not know
// are dropped. A plain value: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/json/OpenKind.h"

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

namespace nolt {

struct AudioArtifact {
    // The track a recording belongs to, stored as its text; texts of newer versions are kept.
    struct Source : OpenKind<Source> {
        using OpenKind::OpenKind;
        static const Source microphone;  // "microphone": the person's microphone
        static const Source system;      // "system": the call or system audio of this machine
        static const Source imported;    // "imported": an audio file imported into the meeting
    };

    // One instant read on the wall clock and on the host's uptime clock, taken when the file's
    // first audio was captured. A writer that knows no uptime leaves it absent.
    struct ClockAnchor {
        Timestamp wallClock;
        std::optional<double> hostUptimeSeconds;

        [[nodiscard]] static std::expected<ClockAnchor, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const ClockAnchor&) const = default;
    };

    UUID id = UUID::random();
    Source source;
    std::string relativePath;
    // Sequence number of the file within the files one source wrote during one run.
    std::int64_t segment = 0;
    std::optional<Timestamp> recordedAt;
    // 64 lower-case hexadecimal digits; with byteCount, the file's fingerprint.
    std::optional<std::string> sha256;
    std::optional<std::int64_t> byteCount;
    std::optional<double> durationSeconds;
    // Device identifier of the installation that captured the file.
    std::optional<std::string> capturedByDeviceID;
    std::optional<ClockAnchor> clockAnchor;
    std::optional<Timestamp> removedAt;
    // A name for the recording to show to people.
    std::optional<std::string> label;

    // The file was removed from the library (the record stays).
    bool isRemoved() const { return removedAt.has_value(); }
    // Not removed, and its SHA-256 or byte count is still missing.
    bool needsFingerprint() const { return !isRemoved() && (!sha256 || !byteCount); }

    [[nodiscard]] static std::expected<AudioArtifact, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const AudioArtifact&) const = default;
};

inline const AudioArtifact::Source AudioArtifact::Source::microphone{"microphone"};
inline const AudioArtifact::Source AudioArtifact::Source::system{"system"};
inline const AudioArtifact::Source AudioArtifact::Source::imported{"imported"};

}  // namespace nolt
