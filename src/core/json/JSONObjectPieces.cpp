#include "core/json/JSONObjectPieces.h"

#include <simdjson.h>

#include <optional>

namespace nolt::JSONObjectPieces {

namespace ondemand = simdjson::ondemand;

namespace {

// The text of `value`, which the call consumes: a list or an object whole, any other value as
// its token, without the white space after it. Nothing when the structure does not hold.
std::optional<std::string_view> textOf(ondemand::value& value) {
    ondemand::json_type type;
    if (value.type().get(type) != simdjson::SUCCESS) {
        return std::nullopt;
    }
    std::string_view text;
    if (type == ondemand::json_type::object) {
        ondemand::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS || object.raw_json().get(text) != simdjson::SUCCESS) {
            return std::nullopt;
        }
    } else if (type == ondemand::json_type::array) {
        ondemand::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS || array.raw_json().get(text) != simdjson::SUCCESS) {
            return std::nullopt;
        }
    } else {
        text = value.raw_json_token();
    }
    // A token runs to the next one: the white space between them is no part of the value.
    text = text.substr(0, text.find_last_not_of(" \t\n\r") + 1);
    return text;
}

// Parses the elements between `first` and `last` (views into one text, in order) as a list of
// their own and hands it on; false when it does not parse to `count` elements or the handler
// stops.
bool handPiece(std::string_view first, std::string_view last, std::size_t count, std::size_t maxDepth,
               const Handlers& handlers) {
    const std::size_t length = static_cast<std::size_t>(last.data() + last.size() - first.data());
    std::string text;
    text.reserve(length + 2 + JSONDocument::kSpareRoom);
    text.push_back('[');
    text.append(first.data(), length);
    text.push_back(']');
    // The elements sit one level nearer the top than in the whole: the object is gone.
    const std::expected<JSONDocument, JSONError> piece = JSONDocument::parseTaking(std::move(text), maxDepth - 1);
    if (!piece) {
        return false;
    }
    const std::expected<JSONArray, JSONError> elements = piece->root().array();
    return elements && elements->size() == count && handlers.piece(*elements);
}

// Hands the list in runs of `elementsAPiece`; false when its structure does not hold.
bool handList(ondemand::array& list, std::size_t elementsAPiece, std::size_t maxDepth, const Handlers& handlers) {
    std::size_t size = 0;
    if (list.count_elements().get(size) != simdjson::SUCCESS) {
        return false;
    }
    handlers.listSize(size);
    std::string_view first;
    std::string_view last;
    std::size_t count = 0;
    for (simdjson::simdjson_result<ondemand::value> element : list) {
        ondemand::value value;
        if (element.get(value) != simdjson::SUCCESS) {
            return false;
        }
        const std::optional<std::string_view> text = textOf(value);
        if (!text) {
            return false;
        }
        if (count == 0) {
            first = *text;
        }
        last = *text;
        if (++count == elementsAPiece) {
            if (!handPiece(first, last, count, maxDepth, handlers)) {
                return false;
            }
            count = 0;
        }
    }
    return count == 0 || handPiece(first, last, count, maxDepth, handlers);
}

}  // namespace

bool walk(const std::string& text, std::string_view listKey, std::size_t elementsAPiece, const Handlers& handlers,
          std::size_t maxDepth) {
    if (text.capacity() - text.size() < JSONDocument::kSpareRoom || elementsAPiece == 0 || maxDepth < 2) {
        return false;
    }
    ondemand::parser parser;
    ondemand::document document;
    if (parser.iterate(simdjson::padded_string_view(text.data(), text.size(), text.capacity())).get(document) !=
        simdjson::SUCCESS) {
        return false;
    }
    ondemand::object object;
    if (document.get_object().get(object) != simdjson::SUCCESS) {
        return false;
    }
    bool listSeen = false;
    for (simdjson::simdjson_result<ondemand::field> field : object) {
        std::string_view key;
        ondemand::value value;
        ondemand::json_type type;
        if (field.unescaped_key().get(key) != simdjson::SUCCESS || field.value().get(value) != simdjson::SUCCESS ||
            value.type().get(type) != simdjson::SUCCESS) {
            return false;
        }
        if (key == listKey) {
            if (listSeen) {
                // Only the first member under a key is read, but a later one must still parse, as
                // in the whole. Repeated keys are rare enough to parse apart.
                const std::optional<std::string_view> later = textOf(value);
                if (!later || !JSONDocument::parse(*later, maxDepth - 1)) {
                    return false;
                }
                continue;
            }
            listSeen = true;
            if (type == ondemand::json_type::array) {
                ondemand::array list;
                if (value.get_array().get(list) != simdjson::SUCCESS ||
                    !handList(list, elementsAPiece, maxDepth, handlers)) {
                    return false;
                }
                continue;
            }
        }
        const std::optional<std::string_view> member = textOf(value);
        if (!member || !handlers.member(key, *member)) {
            return false;
        }
    }
    // At the end of the text there is no location left; anything else is a second value.
    return document.current_location().error() == simdjson::OUT_OF_BOUNDS;
}

}  // namespace nolt::JSONObjectPieces
