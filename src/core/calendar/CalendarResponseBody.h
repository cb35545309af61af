// Reading the JSON bodies of calendar services the tolerant way both parsers share: the body
// must be a JSON object, and below it every member is read by name and expected type, a
// missing or mistyped member counting as absent. Views into a parsed document: valid while it
// lives. Any thread.
#pragma once

#include "core/base/ShortEquality.h"
#include "core/calendar/CalendarPage.h"
#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace nolt::CalendarResponseBody {

// The parsed body, whose root is an object.
[[nodiscard]] std::expected<JSONDocument, CalendarParseError> parse(std::string_view body);

std::optional<std::string_view> text(JSONObject object, std::string_view key);
std::optional<JSONObject> object(JSONObject object, std::string_view key);
std::optional<JSONArray> array(JSONObject object, std::string_view key);
// The member is the boolean true.
bool isTrue(JSONObject object, std::string_view key);

// The same reads of a member found before (see `members`); inline, as a page reads several
// members of each item.
inline std::optional<std::string_view> text(std::optional<JSONElement> member) {
    if (!member || member->kind() != JSONKind::string) {
        return std::nullopt;
    }
    return *member->string();
}

inline std::optional<JSONObject> object(std::optional<JSONElement> member) {
    if (!member || member->kind() != JSONKind::object) {
        return std::nullopt;
    }
    return *member->object();
}

inline std::optional<JSONArray> array(std::optional<JSONElement> member) {
    if (!member || member->kind() != JSONKind::array) {
        return std::nullopt;
    }
    return *member->array();
}

inline bool isTrue(std::optional<JSONElement> member) {
    return member && member->kind() == JSONKind::boolean && *member->boolean();
}

// The members `keys` (distinct) of `object`, each the first with its key, found in one pass
// over the members rather than a lookup for each key: for reading an object whole. Services
// write members in a steady order, so `keys` in that order are mostly matched at the first try.
template <std::size_t N>
std::array<std::optional<JSONElement>, N> members(JSONObject object, const std::array<std::string_view, N>& keys) {
    std::array<std::optional<JSONElement>, N> found;
    std::size_t expected = 0;  // the key after the last one found
    for (const JSONObject::Member& member : object) {
        std::size_t i = expected;
        if (i == N || !sameBytes(member.key, keys[i])) {
            i = static_cast<std::size_t>(
                std::ranges::find_if(keys, [&](std::string_view key) { return sameBytes(member.key, key); }) -
                keys.begin());
        }
        if (i == N) {
            continue;
        }
        if (!found[i]) {
            found[i] = member.value;
        }
        expected = i + 1;
    }
    return found;
}

// Each object element of `list`, in order; other elements are skipped.
template <class Visit>
void forEachObject(JSONArray list, Visit visit) {
    for (const JSONElement element : list) {
        if (const std::expected<JSONObject, JSONError> item = element.object()) {
            visit(*item);
        }
    }
}

// The same over the array member `key`, when there is one.
template <class Visit>
void forEachObject(JSONObject parent, std::string_view key, Visit visit) {
    if (const std::optional<JSONArray> list = array(parent, key)) {
        forEachObject(*list, visit);
    }
}

// One page of a listing: the array `listKey` of the body, each object element made an item by
// `read` (JSONObject -> optional<Item>; nothing drops it), and the continuation text `nextKey`.
template <class Item, class Read>
[[nodiscard]] std::expected<CalendarPage<Item>, CalendarParseError> page(std::string_view body,
                                                                         std::string_view listKey,
                                                                         std::string_view nextKey, Read read) {
    const std::expected<JSONDocument, CalendarParseError> document = parse(body);
    if (!document) {
        return std::unexpected(document.error());
    }
    const JSONObject root = *document->root().object();
    CalendarPage<Item> result;
    if (const std::optional<JSONArray> list = array(root, listKey)) {
        // Items are large: growing the list as they come would move each of them many times.
        result.items.reserve(list->size());
        forEachObject(*list, [&](JSONObject item) {
            if (std::optional<Item> made = read(item)) {
                result.items.push_back(std::move(*made));
            }
        });
    }
    if (const std::optional<std::string_view> next = text(root, nextKey)) {
        result.next = std::string(*next);
    }
    return result;
}

}  // namespace nolt::CalendarResponseBody
