// One page of a calendar service's listing, parsed: the usable items in the response's order
// and the continuation of the listing (Google's page token, Graph's full next link), and the
// one way a response body can fail to parse. Plain values: any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nolt {

template <class Item>
struct CalendarPage {
    std::vector<Item> items;
    std::optional<std::string> next;

    bool operator==(const CalendarPage&) const = default;
};

// The body is not JSON, or its top level is not an object. No user-facing text: the caller
// reports the service's answer as unreadable.
enum class CalendarParseError { notJSON };

}  // namespace nolt
