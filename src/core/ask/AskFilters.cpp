/*
 * Reads and writes the question filters as a JSON object and tells whether they restrict anything.
 * Both directions must use the same key names.
 */
#include "core/ask/AskFilters.h"

#include "core/json/RecordReader.h"

#include <vector>

namespace nolt {

bool AskFilters::isEmpty() const {
    // A speaker that is present but "" counts as none.
    return !from && !to && templates.empty() && (!speaker || speaker->empty()) && !confirmedOnly;
}

std::expected<AskFilters, JSONError> AskFilters::fromJSON(JSONElement element) {
    RecordReader reader(element);
    AskFilters filters;
    // The list is read into a vector first, then put into the set, which merges duplicates.
    std::vector<std::string> templates;
    reader.optional("from", filters.from);
    reader.optional("to", filters.to);
    reader.required("templates", templates);
    reader.optional("speaker", filters.speaker);
    reader.required("confirmedOnly", filters.confirmedOnly);
    filters.templates.insert(templates.begin(), templates.end());
    // The reads above return nothing to check here; finish() decides between the filters and an
    // error.
    return std::move(reader).finish(std::move(filters));
}

void AskFilters::toJSON(JSONWriter& writer) const {
    writer.beginObject();
    RecordCoding::encodeMember(writer, "from", from);
    RecordCoding::encodeMember(writer, "to", to);
    // The set iterates in sorted order, so a stored list of "b", "a", "b" is written back as "a",
    // "b".
    RecordCoding::encodeMember(writer, "templates", std::vector<std::string>(templates.begin(), templates.end()));
    RecordCoding::encodeMember(writer, "speaker", speaker);
    RecordCoding::encodeMember(writer, "confirmedOnly", confirmedOnly);
    writer.endObject();
}

}  // namespace nolt
