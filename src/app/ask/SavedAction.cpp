/*
 * Holds the built-in actions and the rules a saved action follows: its limits, its look-back
 * window turned into dates, and its JSON form. Reading and checking are separate steps: fromJSON
 * settles types and the context name, and validated() settles lengths and ranges. The store calls
 * validated() on loading and on saving, so both paths refuse the same values. Starters are
 * recognised by identifier, which is why customizableCopy must give a new one before the copy can
 * be stored.
 */
#include "app/ask/SavedAction.h"

#include <algorithm>
#include <array>

#include "core/json/RecordCoding.h"
#include "core/json/RecordReader.h"
#include "core/text/Graphemes.h"
#include "core/text/Whitespace.h"

namespace nolt {

namespace {

SavedAction starter(std::string_view id, std::string name, SavedAction::Context context, std::string searchText,
                    int days, std::set<std::string> templates, std::string instructions) {
    // The identifier must be a well-formed UUID, as there is no fallback for one that does not
    // parse. The fields are named in the order the struct declares them, which designated
    // initialisers require.
    SavedAction action{.id = UUID::parse(id).value(),
                       .name = std::move(name),
                       .instructions = std::move(instructions),
                       .context = context,
                       .searchText = std::move(searchText),
                       .days = days,
                       .filters = {}};
    action.filters.templates = std::move(templates);
    return action;
}

// The list is built on the first call and lives until the program ends, so the span from
// starters() stays valid. The store refuses a whole file that contains a starter's identifier, so
// a new starter needs one that no saved action can already have.
const std::array<SavedAction, 4>& starterList() {
    using enum SavedAction::Context;
    static const std::array<SavedAction, 4> list{
        starter("CD5FC64B-88AF-457E-8B76-D03F105E0981", "Weekly recap", recentMeetings, "", 7, {},
                "Write a concise weekly recap from these excerpts. Separate progress, explicit decisions, blockers and "
                "commitments. Include names and dates only when stated, cite numbered sources, and explain gaps in the "
                "sampled record."),
        starter("CD5FC64B-88AF-457E-8B76-D03F105E0982", "Customer feedback", recentMeetings, "", 30,
                {"customerInterview"},
                "Group recurring customer needs, pain points and requests from these excerpts. Distinguish a single "
                "observation from a repeated theme. Cite numbered sources; do not invent customer counts or "
                "commitments."),
        starter("CD5FC64B-88AF-457E-8B76-D03F105E0983", "Decision recap", search, "decisions", 30, {},
                "Summarize explicit decisions in the matching meetings, with numbered citations. Preserve uncertainty. "
                "Separate verified decisions from unverified summaries, and never turn a proposal into a decision."),
        starter("CD5FC64B-88AF-457E-8B76-D03F105E0984", "Follow-up checklist", search, "action items", 7, {},
                "Create a checklist of stated commitments from these sources. Include the owner and due date only "
                "when stated, cite each numbered source and flag uncertain wording. This is a draft; do not send "
                "messages or create tasks."),
    };
    return list;
}

}  // namespace

std::span<const SavedAction> SavedAction::starters() { return starterList(); }

bool SavedAction::isStarter() const {
    // Only the identifier is compared: a starter whose texts were changed still counts as one, and
    // the store will not save it.
    return std::any_of(starterList().begin(), starterList().end(), [&](const SavedAction& s) { return s.id == id; });
}

SavedAction SavedAction::customizableCopy() const {
    SavedAction copy = *this;
    copy.id = UUID::random();
    // The suffix adds 10 characters and is not checked here. "Follow-up checklist" grows from 19
    // to 29, while a name of more than 70 would pass the limit of 80 and be refused by
    // validated().
    copy.name += " (my copy)";
    return copy;
}

std::string SavedAction::invalid() {
    return "Enter a name (up to " + std::to_string(mostNameCharacters) + " characters), instructions (up to " +
           std::to_string(mostInstructionCharacters) + "), and search words when using matching meetings.";
}

std::expected<SavedAction, std::string> SavedAction::validated() const {
    // Each text copied once, trimmed: the texts may be long.
    SavedAction copy{.id = id,
                     .name = std::string(Whitespace::trimmed(name)),
                     .instructions = std::string(Whitespace::trimmed(instructions)),
                     .context = context,
                     .searchText = std::string(Whitespace::trimmed(searchText)),
                     .days = days,
                     .filters = filters};
    // Lengths are counted in graphemes, what a reader sees as single characters, and not in bytes.
    // They are taken from the trimmed copy, so a name of spaces alone has length 0 and is refused.
    const std::size_t nameLength = Graphemes::count(copy.name);
    const std::size_t instructionLength = Graphemes::count(copy.instructions);
    // Days from 0 to 365 pass; -1 and 366 do not. The search words are held to their limit in both
    // contexts, but may be empty unless the action searches.
    const bool refused = nameLength == 0 || nameLength > mostNameCharacters || instructionLength == 0 ||
                         instructionLength > mostInstructionCharacters || days < 0 || days > mostDays ||
                         Graphemes::count(copy.searchText) > mostSearchCharacters ||
                         (context == Context::search && copy.searchText.empty());
    if (refused) return std::unexpected(invalid());
    return copy;
}

AskFilters SavedAction::resolvedFilters(Timestamp now, const TimeZone& zone) const {
    AskFilters resolved = filters;
    // Both branches overwrite the dates stored in the filters, so the days alone decide the range.
    // Unlike presetStart, which begins at the start of a day, the window runs back from the
    // present moment.
    if (days >= 1) {
        resolved.from = zone.addingDays(now, -days);
        resolved.to = now;
    } else {
        resolved.from.reset();
        resolved.to.reset();
    }
    return resolved;
}

std::string_view SavedAction::storedText(Context context) {
    // fromJSON spells out the same two names. Changing one here alone would make newly saved files
    // unreadable.
    return context == Context::search ? "search" : "recentMeetings";
}

std::expected<SavedAction, JSONError> SavedAction::fromJSON(JSONElement element) {
    RecordReader reader(element);
    SavedAction action;
    std::string context;
    // Read as 64 bits so that a huge number can be clamped before it is narrowed. 4294967303 is
    // 2^32 + 7 and could narrow to a valid 7; clamped, it becomes 366, which validated() refuses.
    std::int64_t days = 0;
    reader.required("id", action.id);
    reader.required("name", action.name);
    reader.required("instructions", action.instructions);
    reader.required("context", context);
    reader.required("searchText", action.searchText);
    reader.required("days", days);
    reader.required("filters", action.filters);
    std::expected<SavedAction, JSONError> read = std::move(reader).finish(std::move(action));
    if (!read) return read;
    // The recentMeetings context needs no assignment because it is the field's default. Any other
    // text is an error and does not fall back to that default.
    if (context == "search") {
        read->context = Context::search;
    } else if (context != "recentMeetings") {
        return std::unexpected(
            JSONError{.code = JSONError::Code::typeMismatch, .path = "context", .expected = "a context"});
    }
    // Out of range days are refused by validated(); keep them visible to it.
    read->days = days < -1 ? -1 : (days > mostDays + 1 ? mostDays + 1 : static_cast<int>(days));
    return read;
}

// Members are written in alphabetical order. Their names must match those fromJSON requires and
// those the store's shape check allows, or a saved file will not load again.
void SavedAction::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "context", std::string(storedText(context)));
    RecordCoding::encodeMember(writer, "days", static_cast<std::int64_t>(days));
    RecordCoding::encodeMember(writer, "filters", filters);
    RecordCoding::encodeMember(writer, "id", id);
    RecordCoding::encodeMember(writer, "instructions", instructions);
    RecordCoding::encodeMember(writer, "name", name);
    RecordCoding::encodeMember(writer, "searchText", searchText);
    writer.endObject();
}

}  // namespace nolt
