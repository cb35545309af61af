// The read-only catalogue of starter note templates: ready-made templates for common kinds of
// meetings that a person can browse and add to their own note templates with one action. A
// starter is never stored as such; adding one makes an ordinary NoteTemplate the person owns.
//
// The catalogue is the core library's resource "use-cases.json" (CoreResources.h): one JSON
// array of objects, each with the texts "id", "title", "symbol", "summary", "baseTemplate"
// (the raw value of a preset), "outline" and "writingInstructions"; other keys are ignored.
// One element that cannot be read makes the whole catalogue unreadable.
//
// `all()` is loaded once per process, on first use from any thread, and only read afterwards.
// A plain value: any thread.
#pragma once

#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/model/MeetingTemplate.h"
#include "core/model/NoteTemplate.h"

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

// Why the catalogue could not be loaded.
struct StarterCatalogError {
    enum class Code { missingResource, unreadable };

    Code code = Code::missingResource;
    // For `unreadable`: what the JSON reader reported.
    JSONError json;

    std::string message() const;
    bool operator==(const StarterCatalogError&) const = default;
};

struct StarterNoteTemplate {
    // The starter's stable name; also the last part of its guide link.
    std::string id;
    std::string title;
    // The name of a symbol image shown beside the starter.
    std::string symbol;
    std::string summary;
    MeetingTemplate baseTemplate = MeetingTemplate::general;
    std::string outline;
    std::string writingInstructions;

    // The host of the product's web site, where each starter has a guide page.
    static constexpr std::string_view guideHost = "nolt.app";

    // Finds "use-cases.json" among the core library's resources and decodes it.
    [[nodiscard]] static std::expected<std::vector<StarterNoteTemplate>, StarterCatalogError> loadCatalog();
    // Decodes a catalogue text.
    [[nodiscard]] static std::expected<std::vector<StarterNoteTemplate>, StarterCatalogError> decodeCatalog(
        std::string_view text);
    // The catalogue: loadCatalog() on first use, or the empty list when that fails.
    static const std::vector<StarterNoteTemplate>& all();

    // "https://nolt.app/use-<id>", or nothing when `id` is empty or holds a character that a
    // path cannot carry as it is (only ASCII letters, digits, "-", ".", "_" and "~" can).
    std::optional<std::string> guideURL() const;

    // A new NoteTemplate with a new identifier and the starter's base, title, outline and
    // writing instructions; nothing trimmed or checked.
    NoteTemplate makeTemplate() const;

    [[nodiscard]] static std::expected<StarterNoteTemplate, JSONError> fromJSON(JSONElement element);
    bool operator==(const StarterNoteTemplate&) const = default;
};

}  // namespace nolt
