// What the imports of received captures ask of the library: whether a backup or restore runs
// (nothing is received then), the meeting that carries a capture (by its id, or by its id and
// content digest), importing one capture bundle folder through the import center (opening its
// meeting only when the person asked for it at that moment), and the
// files that make a meeting durable. The device and cloud handoff ask it; the app's services
// answer it (ReceivedCaptures).
//
// Threads: main thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/audioimport/ImportStart.h"
#include "core/async/Task.h"
#include "core/base/UUID.h"

namespace nolt {

class CaptureLibrary {
public:
    virtual ~CaptureLibrary() = default;

    virtual bool busy() const = 0;
    virtual std::optional<UUID> meetingFor(const UUID& captureID) const = 0;
    virtual std::optional<UUID> meetingWith(const UUID& captureID, const std::string& contentSHA256) const = 0;
    // Ends when the import center's job ran.
    virtual Task<void> import(std::filesystem::path bundle, ImportStart start) = 0;
    // After writing pending saves: the meeting's file and its recordings not removed.
    virtual std::vector<std::filesystem::path> durableFiles(const UUID& meetingID) = 0;

    // What a center holds until the app's services answer: no meetings, and imports that do
    // nothing.
    static CaptureLibrary& standIn();
};

}  // namespace nolt
