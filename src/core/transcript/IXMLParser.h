// Collects the fields of an "iXML" chunk from the events of an XML parse: element starts,
// character data and element ends, in document order. Element names match in any letter case;
// the production fields count only as direct children of the root, the origination fields only
// inside a "BEXT" element below the root, and track names only from TRACK_LIST/TRACK/NAME.
// An element's value is the character data after the last element start or end inside it.
//
// Internal to WaveFileReader. One parser serves one document; one thread at a time.
#pragma once

#include "core/transcript/IXMLInfo.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class IXMLParser {
public:
    // Parses `document` and returns the fields, or none when it is not well-formed XML.
    static std::optional<IXMLInfo> parse(std::span<const std::uint8_t> document);

    void elementStarted(std::string_view name);
    void charactersFound(std::string_view characters);
    void elementEnded();

    const IXMLInfo& info() const { return info_; }

private:
    bool pathEndsWith(std::initializer_list<std::string_view> names) const;

    std::vector<std::string> path_;
    std::string text_;
    IXMLInfo info_;
    std::optional<std::string> trackName_;
};

}  // namespace nolt
