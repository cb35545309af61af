// The stored meeting projection's list reader: the readable elements of a JSON array, in
// stored order, with every element that cannot be read (not an object, null, or refused by its
// record's rule) left out. A missing, null or non-array value reads as the empty list. Nothing
// of a dropped element is kept, and every element costs one step whatever it holds.
// Pure; any thread.
#pragma once

#include "core/json/JSONArray.h"
#include "core/json/JSONElement.h"

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace nolt {

template <class Element>
struct Lossy {
    std::vector<Element> values;

    // `read` takes one array element and returns std::optional<Element>.
    template <class Reader>
    static Lossy read(std::optional<JSONElement> value, Reader&& read) {
        Lossy list;
        if (!value) {
            return list;
        }
        const std::expected<JSONArray, JSONError> array = value->array();
        if (!array) {
            return list;
        }
        const JSONArray elements = *array;
        for (const JSONElement element : elements) {
            if (std::optional<Element> decoded = read(element)) {
                list.values.push_back(std::move(*decoded));
            }
        }
        return list;
    }

    // Elements read by their record's own `Element::fromJSON(JSONElement)`.
    static Lossy read(std::optional<JSONElement> value) {
        return read(value, [](JSONElement element) { return Element::fromJSON(element); });
    }
};

}  // namespace nolt
