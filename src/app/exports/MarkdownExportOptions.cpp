/*
 * Turns the three switches into a small JSON object and back. Both directions use the same key
 * constants, so a renamed key stays readable to itself but makes the choices already stored
 * unreadable.
 */
#include "app/exports/MarkdownExportOptions.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"

namespace nolt {

namespace {

constexpr std::string_view kAudio = "includeAudio";
constexpr std::string_view kAttachments = "includeAttachments";
constexpr std::string_view kTranscript = "includeTranscript";

}  // namespace

std::string MarkdownExportOptions::storedJSON() const {
    JSONWriter writer;
    writer.beginObject();
    writer.key(kAudio);
    writer.boolean(includeAudio);
    writer.key(kAttachments);
    writer.boolean(includeAttachments);
    writer.key(kTranscript);
    writer.boolean(includeTranscript);
    writer.endObject();
    return std::move(writer).finish().value_or("");
}

std::optional<MarkdownExportOptions> MarkdownExportOptions::fromStoredJSON(std::string_view text) {
    std::expected<JSONDocument, JSONError> document = JSONDocument::parse(text);
    if (!document) return std::nullopt;
    const std::expected<JSONObject, JSONError> object = document->root().object();
    if (!object) return std::nullopt;
    const std::expected<bool, JSONError> audio = object->required<bool>(kAudio);
    const std::expected<bool, JSONError> attachments = object->required<bool>(kAttachments);
    const std::expected<bool, JSONError> transcript = object->required<bool>(kTranscript);
    // All or nothing: a text with two of the three keys is refused rather than completed, and
    // choose() then starts with every switch on.
    if (!audio || !attachments || !transcript) return std::nullopt;
    return MarkdownExportOptions{
        .includeAudio = *audio, .includeAttachments = *attachments, .includeTranscript = *transcript};
}

}  // namespace nolt
