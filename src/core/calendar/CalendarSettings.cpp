/*
 * Turns the settings document into a CalendarSettings and back. Reading goes member by member: a
 * part that cannot be used gets a fallback and sets lostContent, and the rest is still read.
 * Members outside the known keys are carried in unknownFields, and encoding writes them back
 * beside the known ones. The known-key list therefore serves both directions and must match what
 * encoded() writes.
 */
#include "core/calendar/CalendarSettings.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONStyle.h"
#include "core/json/JSONWriter.h"
#include "core/json/KnownKeys.h"

#include <algorithm>

namespace nolt {

namespace {

// A new setting must be added here as well as to read and encoded; otherwise its member would
// count as unknown on reading.
const KnownKeys& calendarSettingKeys() {
    static const KnownKeys keys{"schemaVersion", "accounts", "startNudges", "endNudges"};
    return keys;
}

// A boolean member: nothing when absent or null; `lost` set when it holds anything else.
std::optional<bool> flag(JSONObject object, std::string_view key, bool& lost) {
    const std::optional<JSONElement> member = object.find(key);
    if (!member || member->isNull()) {
        return std::nullopt;
    }
    // No conversion is tried: a member such as "startNudges": "yes" counts as lost. `lost` is only
    // ever set, never cleared, so one variable can gather the result of several calls.
    const std::expected<bool, JSONError> value = member->boolean();
    if (!value) {
        lost = true;
        return std::nullopt;
    }
    return *value;
}

// The element's "id" when it is an object with a text there, otherwise nothing. The text is
// copied, so it outlives the parsed document.
std::optional<std::string> idOf(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::nullopt;
    }
    const std::optional<JSONElement> id = object->find("id");
    if (!id) {
        return std::nullopt;
    }
    const std::expected<std::string_view, JSONError> text = id->string();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

}  // namespace

CalendarSettings CalendarSettings::make(std::vector<CalendarAccountRecord> accounts, bool startNudges,
                                        std::optional<bool> endNudges) {
    CalendarSettings settings;
    settings.accounts = std::move(accounts);
    settings.startNudges = startNudges;
    settings.endNudges = endNudges.value_or(startNudges);
    return settings;
}

std::expected<CalendarSettings::Reading, JSONError> CalendarSettings::read(std::string_view bytes, Timestamp readAt) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(bytes);
    if (!document) {
        return std::unexpected(std::move(document.error()));
    }
    // The root and everything reached from it are views into `document`, which has to stay alive
    // until the end of this function.
    const JSONElement root = document->root();
    const std::expected<JSONObject, JSONError> object = root.object();
    if (!object) {
        return std::unexpected(object.error());
    }
    Reading reading;
    CalendarSettings& settings = reading.settings;
    if (const std::optional<JSONElement> accounts = object->find("accounts"); accounts && !accounts->isNull()) {
        const std::expected<JSONArray, JSONError> list = accounts->array();
        if (!list) {
            reading.lostContent = true;
        } else {
            for (const JSONElement element : *list) {
                // lostContent is handed on, so an account that is read successfully can still
                // report a loss of its own.
                std::expected<CalendarAccountRecord, JSONError> account =
                    CalendarAccountRecord::read(element, readAt, reading.lostContent);
                if (account) {
                    settings.accounts.push_back(std::move(*account));
                    continue;
                }
                reading.lostContent = true;
                // An account without a readable id is still counted as lost above; it just cannot
                // be named to the caller.
                if (std::optional<std::string> id = idOf(element)) {
                    reading.unreadableAccountIDs.push_back(std::move(*id));
                }
            }
        }
    }
    settings.startNudges = flag(*object, "startNudges", reading.lostContent).value_or(true);
    // Has to follow the line above, whose result is the fallback. With "startNudges": false and
    // "endNudges": 3, both settings become false and lostContent is set; with "endNudges" absent
    // they also become false, but nothing is lost.
    settings.endNudges = flag(*object, "endNudges", reading.lostContent).value_or(settings.startNudges);
    std::expected<UnknownFields, JSONError> unknown = RecordCoding::unknownFields(root, calendarSettingKeys());
    if (unknown) {
        settings.unknownFields = std::move(*unknown);
    }
    return reading;
}

std::expected<std::string, JSONError> CalendarSettings::encoded() const {
    JSONWriter writer(JSONStyle::prettySorted);
    writer.beginObject();
    // Writing these first does not put them first in the text, since the style sorts the keys.
    RecordCoding::encodeUnknownFields(writer, unknownFields, calendarSettingKeys());
    writer.key("schemaVersion");
    writer.integer(currentVersion);
    writer.key("accounts");
    writer.beginArray();
    for (const CalendarAccountRecord& account : accounts) {
        account.toJSON(writer);
    }
    writer.endArray();
    RecordCoding::encodeMember(writer, "startNudges", startNudges);
    RecordCoding::encodeMember(writer, "endNudges", endNudges);
    writer.endObject();
    return std::move(writer).finish();
}

std::vector<std::string> CalendarSettings::accountsWithoutRecord(std::span<const std::string> tokenAccountIDs) const {
    std::vector<std::string> orphans;
    for (const std::string& id : tokenAccountIDs) {
        // Identifiers are compared exactly. A repeated identifier without an account is returned
        // as often as it was given, and with no accounts at all every identifier is returned.
        if (std::ranges::none_of(accounts, [&](const CalendarAccountRecord& a) { return a.id == id; })) {
            orphans.push_back(id);
        }
    }
    return orphans;
}

}  // namespace nolt
