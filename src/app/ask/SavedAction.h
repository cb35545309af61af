// A saved library action: a reusable question run from the ask window. Its instructions become
// the question, its look-back window in days and its filters the question's filters, and its
// context says where the written answer's sources come from: excerpts sampled from the most
// recent meetings, or the passages a search for its words finds.
//
// Stored inside the saved actions file as an object with exactly "id", "name", "instructions",
// "context", "searchText", "days" and "filters", all required; keys it does not know make it
// unreadable (the store checks them). The four starters have fixed identifiers and are never
// stored. A plain value: any thread.
#pragma once

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/ask/AskFilters.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/text/TimeZone.h"

namespace nolt {

struct SavedAction {
    enum class Context { recentMeetings, search };

    static constexpr std::size_t mostNameCharacters = 80;
    static constexpr std::size_t mostInstructionCharacters = 500;
    static constexpr std::size_t mostSearchCharacters = 160;
    static constexpr int mostDays = 365;
    // "Enter a name (up to 80 characters), instructions (up to 500), and search words when using
    // matching meetings."
    static std::string invalid();

    UUID id;
    std::string name;
    std::string instructions;
    Context context = Context::recentMeetings;
    std::string searchText;
    int days = 7;
    AskFilters filters;

    // A copy with the three texts trimmed, or the one refusal sentence above.
    [[nodiscard]] std::expected<SavedAction, std::string> validated() const;
    // The filters it runs with: with `days` of 1 or more, from `days` calendar days before now
    // up to now; otherwise no dates.
    AskFilters resolvedFilters(Timestamp now, const TimeZone& zone) const;
    bool isStarter() const;
    // A starter's copy to customise: a new identifier and " (my copy)" after the name.
    SavedAction customizableCopy() const;

    // The four starters, in menu order.
    static std::span<const SavedAction> starters();

    static std::string_view storedText(Context context);
    [[nodiscard]] static std::expected<SavedAction, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const SavedAction&) const = default;
};

}  // namespace nolt
