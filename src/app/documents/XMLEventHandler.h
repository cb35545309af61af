// The receiver of an event-driven reading of one XML document: element starts with their
// attributes, character data and element ends, in document order, with names as written
// (prefixes kept). parse() reads a whole document from memory with pugixml, which resolves no
// entities but the five predefined ones and character references and reads nothing outside the
// document; CDATA sections, comments and processing instructions give no events. Callers that
// must refuse document type declarations look for them before parsing.
//
// A handler serves one document on one thread at a time.
#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace nolt {

class XMLEventHandler {
public:
    struct Attribute {
        std::string_view name;
        std::string_view value;
    };

    virtual ~XMLEventHandler() = default;

    virtual void elementStarted(std::string_view name, std::span<const Attribute> attributes) = 0;
    // May come several times for one text node.
    virtual void charactersFound(std::string_view characters) = 0;
    virtual void elementEnded(std::string_view name) = 0;

    // Parses the UTF-8 `document` and feeds its events to this handler; false, after some
    // events perhaps, when it is not well-formed.
    bool parse(std::string_view document);

    // The text after the last colon of a qualified name ("w:p" gives "p"), or the whole name.
    static std::string_view localName(std::string_view name);
    // The value of the attribute named exactly `name`, prefix included.
    static std::optional<std::string_view> attribute(std::span<const Attribute> attributes, std::string_view name);
};

}  // namespace nolt
