#include "core/transcript/IXMLParser.h"

#include "core/text/CaseMapping.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

#include <pugixml.hpp>

#include <algorithm>

namespace nolt {

namespace {

bool isXMLSpace(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// Parsed as a fragment, pugixml keeps what XML forbids around the root (text, further
// elements) so that it can be refused here: exactly one root element and nothing but white
// space, comments and processing instructions around it.
bool hasOneRoot(const pugi::xml_document& document) {
    int elements = 0;
    for (const pugi::xml_node node : document.children()) {
        switch (node.type()) {
            case pugi::node_element: ++elements; break;
            case pugi::node_pcdata:
                if (!isXMLSpace(node.value())) {
                    return false;
                }
                break;
            case pugi::node_cdata: return false;
            default: break;
        }
    }
    return elements == 1;
}

// Feeds the events of the element `root` and everything inside it to `parser`, in document
// order. Iterative, so that deep nesting in a hostile file cannot exhaust the stack. CDATA
// sections, comments and processing instructions produce no events.
void walk(const pugi::xml_node root, IXMLParser& parser) {
    parser.elementStarted(root.name());
    pugi::xml_node parent = root;
    pugi::xml_node child = root.first_child();
    while (true) {
        if (!child) {
            parser.elementEnded();
            if (parent == root) {
                return;
            }
            child = parent.next_sibling();
            parent = parent.parent();
            continue;
        }
        if (child.type() == pugi::node_element) {
            parser.elementStarted(child.name());
            parent = child;
            child = child.first_child();
            continue;
        }
        if (child.type() == pugi::node_pcdata) {
            parser.charactersFound(child.value());
        }
        child = child.next_sibling();
    }
}

bool isValid(const std::optional<std::string>& text) { return !text || Utf8::isValid(*text); }

// Converted from another encoding, a field that is not UTF-8 means the document was not
// well-formed in that encoding.
bool isValid(const IXMLInfo& info) {
    return isValid(info.project) && isValid(info.scene) && isValid(info.take) && isValid(info.tape) &&
           isValid(info.note) && isValid(info.originationDate) && isValid(info.originationTime) &&
           std::all_of(info.trackNames.begin(), info.trackNames.end(),
                       [](const std::string& name) { return Utf8::isValid(name); });
}

}  // namespace

std::optional<IXMLInfo> IXMLParser::parse(std::span<const std::uint8_t> document) {
    pugi::xml_document parsed;
    // Whitespace-only character data is kept so that values are exactly what the document says.
    const pugi::xml_parse_result result = parsed.load_buffer(
        document.data(), document.size(), pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_fragment);
    if (!result || !hasOneRoot(parsed)) {
        return std::nullopt;
    }
    // The parser passes UTF-8 bytes through unchecked.
    const std::string_view bytes(reinterpret_cast<const char*>(document.data()), document.size());
    if (result.encoding == pugi::encoding_utf8 && !Utf8::isValid(bytes)) {
        return std::nullopt;
    }
    IXMLParser parser;
    walk(parsed.document_element(), parser);
    if (!isValid(parser.info_)) {
        return std::nullopt;
    }
    return std::move(parser.info_);
}

bool IXMLParser::pathEndsWith(std::initializer_list<std::string_view> names) const {
    if (path_.size() < names.size()) {
        return false;
    }
    return std::equal(names.begin(), names.end(), path_.end() - static_cast<std::ptrdiff_t>(names.size()));
}

void IXMLParser::elementStarted(std::string_view name) {
    path_.push_back(CaseMapping::uppercased(name));
    text_.clear();
    if (pathEndsWith({"TRACK_LIST", "TRACK"})) {
        trackName_.reset();
    }
}

void IXMLParser::charactersFound(std::string_view characters) { text_.append(characters); }

void IXMLParser::elementEnded() {
    std::string value(Whitespace::trimmed(text_));
    if (path_.size() == 2) {
        const std::string& field = path_[1];
        if (field == "PROJECT") {
            info_.project = value;
        } else if (field == "SCENE") {
            info_.scene = value;
        } else if (field == "TAKE") {
            info_.take = value;
        } else if (field == "TAPE") {
            info_.tape = value;
        } else if (field == "NOTE") {
            info_.note = value;
        }
    } else if (pathEndsWith({"TRACK_LIST", "TRACK", "NAME"})) {
        trackName_ = value;
    } else if (pathEndsWith({"BEXT", "BWF_ORIGINATION_DATE"})) {
        info_.originationDate = value;
    } else if (pathEndsWith({"BEXT", "BWF_ORIGINATION_TIME"})) {
        info_.originationTime = value;
    }
    if (pathEndsWith({"TRACK_LIST", "TRACK"}) && trackName_) {
        info_.trackNames.push_back(*trackName_);
    }
    if (!path_.empty()) {
        path_.pop_back();
    }
    text_.clear();
}

}  // namespace nolt
