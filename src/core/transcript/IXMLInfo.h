// The production fields of a WAVE file's "iXML" chunk: project, scene, take, tape and note
// (direct children of the document's root), the names of its tracks, and the Broadcast Wave
// origination date and time that iXML repeats. A plain value for any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace nolt {

struct IXMLInfo {
    std::optional<std::string> project;
    std::optional<std::string> scene;
    std::optional<std::string> take;
    std::optional<std::string> tape;
    std::optional<std::string> note;
    std::vector<std::string> trackNames;
    std::optional<std::string> originationDate;
    std::optional<std::string> originationTime;

    bool operator==(const IXMLInfo&) const = default;
};

}  // namespace nolt
