// The recording-consent record of a capture, "consent.json" (pretty, keys sorted, times as
// seconds since 2001-01-01 UTC): its status (an open set of texts, "notRecorded" when absent),
// when it last changed, a note, and the moments at which consent was asked for. The meeting's
// consent record reads the same keys. Plain values: any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

struct HandoffConsent {
    struct Marker {
        UUID id;
        Timestamp createdAt;
        std::optional<double> meetingSeconds;
        std::optional<std::string> label;

        // One element of "markers"; the id in either letter case, written upper-case.
        [[nodiscard]] static std::expected<Marker, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;

        bool operator==(const Marker&) const = default;
    };

    static constexpr std::string_view consentRequestedLabel = "Consent requested here";
    static constexpr std::string_view notRecorded = "notRecorded";

    std::string status;
    std::optional<Timestamp> statusChangedAt;
    std::optional<std::string> note;
    std::vector<Marker> markers;

    [[nodiscard]] std::expected<std::string, JSONError> encoded() const;
    [[nodiscard]] static std::expected<HandoffConsent, JSONError> decode(std::string_view bytes);

    bool operator==(const HandoffConsent&) const = default;
};

}  // namespace nolt
