/*
 * Turns requests and events into lines of text and back. Both encode overloads share encodeLine,
 * which lets the message coding fill a writer and then ends the text with a line feed. Both decode
 * specializations share decodeLine, which trims the line end, parses the text and hands the root
 * to the matching reader. Failures of the JSON layer come back as coding errors.
 */
#include "llmprotocol/LLMLineCodec.h"

#include "core/json/JSONDocument.h"
#include "llmprotocol/LLMMessageCoding.h"

namespace nolt::LLMLineCodec {

namespace {

template <typename Message>
[[nodiscard]] std::expected<std::string, LLMCodingError> encodeLine(const Message& message) {
    JSONWriter writer(JSONStyle::compactSortedPlainSlashes);
    LLMMessageCoding::write(writer, message);
    auto text = std::move(writer).finish();
    if (!text) {
        return std::unexpected(LLMMessageCoding::codingError(text.error()));
    }
    // JSON escapes line feeds inside strings, so in compact text this one is the only one and
    // marks the end.
    text->push_back('\n');
    return std::move(*text);
}

// The line without any run of line feeds and carriage returns at its end.
std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
        line.remove_suffix(1);
    }
    return line;
}

template <typename Message, typename Read>
[[nodiscard]] std::expected<Message, LLMCodingError> decodeLine(std::string_view line, Read read) {
    auto document = JSONDocument::parse(withoutLineEnd(line));
    if (!document) {
        return std::unexpected(LLMMessageCoding::codingError(document.error()));
    }
    // The document must outlive this call, as the element refers to it; the message returned holds
    // its own strings.
    return read(document->root());
}

}  // namespace

[[nodiscard]] std::expected<std::string, LLMCodingError> encode(const LLMRequest& request) {
    return encodeLine(request);
}

[[nodiscard]] std::expected<std::string, LLMCodingError> encode(const LLMEvent& event) { return encodeLine(event); }

template <>
[[nodiscard]] std::expected<LLMRequest, LLMCodingError> decode<LLMRequest>(std::string_view line) {
    return decodeLine<LLMRequest>(line, LLMMessageCoding::readRequest);
}

template <>
[[nodiscard]] std::expected<LLMEvent, LLMCodingError> decode<LLMEvent>(std::string_view line) {
    return decodeLine<LLMEvent>(line, LLMMessageCoding::readEvent);
}

}  // namespace nolt::LLMLineCodec
