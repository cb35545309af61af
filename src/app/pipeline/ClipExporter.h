// What evidence clips need of the export layer: the name it suggests for a clip of a meeting,
// and writing one passage (with context on each side) of a saved recording to a file.
//
// Threads: main thread; export() does its audio work elsewhere and resumes on the task's loop.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/async/Task.h"

namespace nolt {

class ClipExporter {
public:
    virtual ~ClipExporter() = default;

    // "Weekly sync 03m07s.m4a" for a passage 187.6 s into the meeting "Weekly sync".
    virtual std::string suggestedFileName(std::string_view meetingTitle, double meetingSeconds) const = 0;
    // Writes start - padding to end + padding of `recording` to `destination`; the failure's
    // sentence for the person.
    virtual Task<std::expected<void, std::string>> exportClip(std::filesystem::path recording, double start, double end,
                                                              double padding, std::filesystem::path destination) = 0;
};

}  // namespace nolt
