/*
 * Turns the bundled catalogue text into starters, and a starter into a note template or a guide
 * link. loadCatalog finds the resource and passes it to decodeCatalog, which parses the text,
 * takes the root as an array and reads each element with fromJSON. Failures on that path become a
 * StarterCatalogError, but all() replaces it with an empty list, so a caller who needs the reason
 * has to use loadCatalog.
 */
#include "core/model/StarterNoteTemplate.h"

#include "core/json/JSONArray.h"
#include "core/json/JSONDocument.h"
#include "core/json/RecordReader.h"
#include "core/model/resources/CoreResources.h"

#include <fmt/format.h>

namespace nolt {

std::string StarterCatalogError::message() const {
    switch (code) {
        case Code::missingResource: return "The starter templates are missing from this installation of Nolt.";
        case Code::unreadable: return fmt::format("The starter templates could not be read. {}", json.message());
    }
    // Reached only if code holds a value outside the enumeration; without it the function could
    // end without returning a string.
    return "The starter templates could not be loaded.";
}

std::expected<StarterNoteTemplate, JSONError> StarterNoteTemplate::fromJSON(JSONElement element) {
    RecordReader reader(element);
    StarterNoteTemplate starter;
    reader.required("id", starter.id);
    reader.required("title", starter.title);
    reader.required("symbol", starter.symbol);
    reader.required("summary", starter.summary);
    reader.required("baseTemplate", starter.baseTemplate);
    reader.required("outline", starter.outline);
    reader.required("writingInstructions", starter.writingInstructions);
    return std::move(reader).finish(std::move(starter));
}

std::expected<std::vector<StarterNoteTemplate>, StarterCatalogError> StarterNoteTemplate::decodeCatalog(
    std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) {
        return std::unexpected(
            StarterCatalogError{.code = StarterCatalogError::Code::unreadable, .json = document.error()});
    }
    auto unreadable = [](JSONError error) {
        return std::unexpected(
            StarterCatalogError{.code = StarterCatalogError::Code::unreadable, .json = std::move(error)});
    };
    std::expected<JSONArray, JSONError> list = document->root().array();
    if (!list) {
        return unreadable(std::move(list.error()));
    }
    std::vector<StarterNoteTemplate> starters;
    std::size_t index = 0;
    for (JSONElement element : *list) {
        std::expected<StarterNoteTemplate, JSONError> starter = fromJSON(element);
        if (!starter) {
            // Adds the element's position to the error, counted from 0: a bad third element is
            // reported with index 2.
            return unreadable(std::move(starter.error()).within(index));
        }
        starters.push_back(std::move(*starter));
        ++index;
    }
    return starters;
}

std::expected<std::vector<StarterNoteTemplate>, StarterCatalogError> StarterNoteTemplate::loadCatalog() {
    const std::optional<std::string_view> resource = CoreResources::named("use-cases.json");
    if (!resource) {
        return std::unexpected(StarterCatalogError{.code = StarterCatalogError::Code::missingResource});
    }
    return decodeCatalog(*resource);
}

const std::vector<StarterNoteTemplate>& StarterNoteTemplate::all() {
    // A local static is initialised once even when several threads arrive together. A failed load
    // is kept as the empty list, so it is not tried again in this process.
    static const std::vector<StarterNoteTemplate> catalog = loadCatalog().value_or(std::vector<StarterNoteTemplate>());
    return catalog;
}

std::optional<std::string> StarterNoteTemplate::guideURL() const {
    if (id.empty()) {
        return std::nullopt;
    }
    // Compares with ASCII ranges, so the locale has no influence. "team-sync" passes, while "a/b"
    // stops at its second character and gives no link.
    for (char c : id) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (!unreserved) {
            return std::nullopt;
        }
    }
    return fmt::format("https://{}/use-{}", guideHost, id);
}

NoteTemplate StarterNoteTemplate::makeTemplate() const {
    // The fresh identifier makes two templates from the same starter separate records.
    return NoteTemplate(UUID::random(), baseTemplate, title, outline, writingInstructions);
}

}  // namespace nolt
