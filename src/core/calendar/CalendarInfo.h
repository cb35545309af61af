// One calendar of a connected account, as stored in the account records of the calendar
// settings document: {"id", "name", "isPrimary", "selectedByDefault"}, all four required when
// read. Identity in lists is `id`. A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"

#include <expected>
#include <string>

namespace nolt {

struct CalendarInfo {
    // The source's identifier of the calendar.
    std::string id;
    std::string name;
    // The account's primary (default) calendar.
    bool isPrimary = false;
    // Offered as selected when the account is first connected.
    bool selectedByDefault = false;

    [[nodiscard]] static std::expected<CalendarInfo, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;

    bool operator==(const CalendarInfo&) const = default;
};

}  // namespace nolt
