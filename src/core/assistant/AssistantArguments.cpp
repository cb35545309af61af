/*
 * Turns loosely typed tool arguments into checked C++ values or an error sentence. The readers
 * look a key up through one helper that treats a missing key and a null alike, then convert and
 * check the value. The id and date readers build on the text reader, so they get trimmed text and
 * its errors, and the range reader runs the date reader twice. Nothing is kept between calls.
 */
#include "core/assistant/AssistantArguments.h"

#include "core/assistant/AssistantText.h"
#include "core/base/CivilTime.h"
#include "core/text/CaseMapping.h"

#include <fmt/format.h>

#include <charconv>

namespace nolt::AssistantArguments {

namespace {

std::unexpected<AssistantToolError> fail(std::string message) {
    return std::unexpected(AssistantToolError::tool(std::move(message)));
}

// The pointer refers into `arguments`, so it must not outlive that map; a null pointer stands for
// both absent and null.
const MCPValue* present(const Arguments& arguments, std::string_view key) {
    const auto found = arguments.find(key);
    if (found == arguments.end() || found->second.isNull()) {
        return nullptr;
    }
    return &found->second;
}

// A whole base-10 integer text: an optional sign and digits only, within 64 bits.
std::optional<std::int64_t> integerText(std::string_view text) {
    // from_chars takes a minus sign but no plus, so a leading plus is removed here; without the
    // inner check, "+-5" would then be read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Text left over after the digits fails, as in "12abc", and so does a number outside 64 bits.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The midnight that starts the civil day in `zone`, computed from its noon so that a day
// beginning in a gap of the zone's clock still has a start.
std::optional<Timestamp> startOfCivilDay(CivilTime day, const TimeZone& zone) {
    day.hour = 12;
    const std::optional<Timestamp> noon = zone.instant(day);
    return noon ? std::optional<Timestamp>(zone.startOfDay(*noon)) : std::nullopt;
}

std::optional<CivilTime> calendarDay(std::string_view text) {
    // The length is checked first, so the fixed positions used below are inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    const auto digits = [&](std::size_t at, std::size_t count) -> std::optional<int> {
        int value = 0;
        for (std::size_t i = at; i < at + count; ++i) {
            if (text[i] < '0' || text[i] > '9') {
                return std::nullopt;
            }
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    const std::optional<int> year = digits(0, 4), month = digits(5, 2), day = digits(8, 2);
    if (!year || !month || !day) {
        return std::nullopt;
    }
    CivilTime civil{.year = *year, .month = *month, .day = *day};
    return civil.isValid() ? std::optional<CivilTime>(civil) : std::nullopt;
}

// A bare day becomes a day's start: with endOfDay, 2026-09-25 gives the start of 2026-09-26, so
// the whole day lies before the bound. An exact instant is used as given, whatever endOfDay says.
Result<std::optional<Timestamp>> date(const Arguments& arguments, std::string_view key, bool endOfDay,
                                      const TimeZone& zone) {
    Result<std::optional<std::string>> text = string(arguments, key, false);
    if (!text) {
        return std::unexpected(text.error());
    }
    if (!*text || (*text)->empty()) {
        return std::optional<Timestamp>();
    }
    const std::string& value = **text;
    if (std::optional<CivilTime> day = calendarDay(value)) {
        std::optional<Timestamp> start = startOfCivilDay(endOfDay ? day->addingDays(1) : *day, zone);
        if (start) {
            return start;
        }
    }
    if (std::optional<Timestamp> exact = Timestamp::fromISO8601(value, Timestamp::FractionalSeconds::forbidden)) {
        return exact;
    }
    if (std::optional<Timestamp> exact = Timestamp::fromISO8601(value, Timestamp::FractionalSeconds::allowed)) {
        return exact;
    }
    return fail(fmt::format("\"{}\" must be a date like 2026-09-25 or 2026-09-25T14:00:00Z, not \"{}\".", key, value));
}

}  // namespace

Result<std::optional<std::string>> string(const Arguments& arguments, std::string_view key, bool required) {
    const MCPValue* value = present(arguments, key);
    if (!value) {
        if (required) {
            return fail(fmt::format("Missing required argument \"{}\".", key));
        }
        return std::optional<std::string>();
    }
    const std::string* text = value->string();
    if (!text) {
        return fail(fmt::format("\"{}\" must be a string.", key));
    }
    // An optional argument of blanks only comes back as a present but empty text, not as absent,
    // so callers that treat the two alike must test for it.
    const std::string_view trimmed = AssistantText::trimmed(*text);
    if (required && trimmed.empty()) {
        return fail(fmt::format("\"{}\" must not be empty.", key));
    }
    return std::optional<std::string>(std::string(trimmed));
}

// With a maximum of 100, 500 gives 100, "20" gives 20 and 0 fails. The fallback is returned as it
// is, without either bound applied.
Result<std::int64_t> integer(const Arguments& arguments, std::string_view key, std::int64_t fallback,
                             std::int64_t max) {
    const MCPValue* value = present(arguments, key);
    if (!value) {
        return fallback;
    }
    std::optional<std::int64_t> number = value->integer();
    if (!number && value->string()) {
        number = integerText(*value->string());
    }
    if (!number) {
        return fail(fmt::format("\"{}\" must be an integer.", key));
    }
    if (*number < 1) {
        return fail(fmt::format("\"{}\" must be at least 1.", key));
    }
    return std::min(*number, max);
}

Result<bool> boolean(const Arguments& arguments, std::string_view key, bool fallback) {
    const MCPValue* value = present(arguments, key);
    if (!value) {
        return fallback;
    }
    if (const std::optional<bool> flag = value->boolean()) {
        return *flag;
    }
    if (const std::string* text = value->string()) {
        // The text is lowercased but not trimmed, so "True" is accepted and " true" fails.
        const std::string lowered = CaseMapping::lowercased(*text);
        if (lowered == "true" || lowered == "false") {
            return lowered == "true";
        }
    }
    return fail(fmt::format("\"{}\" must be true or false.", key));
}

Result<UUID> uuid(const Arguments& arguments, std::string_view key) {
    Result<std::optional<std::string>> text = string(arguments, key, true);
    if (!text) {
        return std::unexpected(text.error());
    }
    // Both dereferences hold because a required text is never returned absent.
    const std::string& value = **text;
    if (const std::optional<UUID> id = UUID::parse(value)) {
        return *id;
    }
    return fail(fmt::format("\"{}\" is not a valid id: {}", key, value));
}

Result<DateRange> dateRange(const Arguments& arguments, const TimeZone& zone) {
    Result<std::optional<Timestamp>> from = date(arguments, "from", false, zone);
    if (!from) {
        return std::unexpected(from.error());
    }
    Result<std::optional<Timestamp>> to = date(arguments, "to", true, zone);
    if (!to) {
        return std::unexpected(to.error());
    }
    // The comparison needs both ends; a range with one end or neither passes. The same day for
    // both is valid, as "to" has moved to the next day's start, while two equal instants fail.
    if (*from && *to && !(**from < **to)) {
        return fail("\"from\" must be before \"to\".");
    }
    return DateRange{*from, *to};
}

}  // namespace nolt::AssistantArguments
