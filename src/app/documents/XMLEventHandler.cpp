/*
 * Loads the whole document into a pugixml tree, then replays that tree as events. No event is sent
 * until loading has succeeded and a root element is found, so a document refused here leaves the
 * handler untouched. The views handed out point into the tree, which is gone once parsing returns,
 * so a handler copies what it wants to keep.
 */
#include "app/documents/XMLEventHandler.h"

#include <pugixml.hpp>

#include <vector>

namespace nolt {

namespace {

// Walks the tree iteratively, so that deep nesting in a hostile file cannot exhaust the stack.
class Walk {
public:
    explicit Walk(XMLEventHandler& handler) : handler_(handler) {}

    // `<a><b/>x</a>` gives start a, start b, end b, characters x, end a.
    void run(const pugi::xml_node document) {
        pugi::xml_node node = document.first_child();
        while (node) {
            if (node.type() == pugi::node_element) {
                start(node);
                if (pugi::xml_node child = node.first_child()) {
                    node = child;
                    continue;
                }
                // A childless element is ended here, because the climb below ends only the parents
                // it returns to.
                handler_.elementEnded(node.name());
            } else if (node.type() == pugi::node_pcdata) {
                handler_.charactersFound(node.value());
            }
            // Up to the next sibling, closing every element left on the way.
            while (node && !node.next_sibling()) {
                node = node.parent();
                // The document node is no element, so reaching it finishes the walk without an end
                // event.
                if (node == document) return;
                handler_.elementEnded(node.name());
            }
            if (node) node = node.next_sibling();
        }
    }

private:
    void start(const pugi::xml_node element) {
        // One vector serves all elements, so the span a handler receives holds only until the next
        // start.
        attributes_.clear();
        for (const pugi::xml_attribute attribute : element.attributes()) {
            attributes_.push_back({attribute.name(), attribute.value()});
        }
        handler_.elementStarted(element.name(), attributes_);
    }

    XMLEventHandler& handler_;
    std::vector<XMLEventHandler::Attribute> attributes_;
};

}  // namespace

bool XMLEventHandler::parse(std::string_view document) {
    pugi::xml_document tree;
    // White-space-only character data is kept: a run of spaces in a text element is text.
    const pugi::xml_parse_result result = tree.load_buffer(
        document.data(), document.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!result || !tree.document_element()) return false;
    Walk(*this).run(tree);
    return true;
}

std::string_view XMLEventHandler::localName(std::string_view name) {
    const std::size_t colon = name.rfind(':');
    // A name ending in a colon, such as "w:", comes back whole instead of empty.
    if (colon == std::string_view::npos || colon + 1 == name.size()) return name;
    return name.substr(colon + 1);
}

std::optional<std::string_view> XMLEventHandler::attribute(std::span<const Attribute> attributes,
                                                           std::string_view name) {
    for (const Attribute& candidate : attributes) {
        if (candidate.name == name) return candidate.value;
    }
    return std::nullopt;
}

}  // namespace nolt
