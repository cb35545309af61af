// The running marker: tells the app at launch whether its previous run ended without a clean
// quit, and whether a recording was in progress then. While the app runs, "running.json" lies
// in the diagnostic logs folder; a clean quit removes it. Found at the next launch, written by a
// process that no longer runs, it is the trace of a crash, a forced quit or a power loss.
//
// The file holds one compact JSON object with, in this order, "startedAt" (seconds since
// 2001), "version", "build", "wasRecording" and, when known, "processID". Reading ignores
// other keys; a missing or mistyped one makes the file count as no marker.
//
// Between instances: a marker whose process still runs is another instance's, live: begin leaves
// it in place and says so, so that instance's own crash is still found later; and an instance
// that quits leaves a marker another instance wrote (end). A stored process id of 0
// or below names no process: on Linux kill(0, 0) and kill(-1, 0) would signal process groups
// and succeed, which would hide every unclean end behind them.
//
// Every file problem is silent: the worst case is a missed or a false report, never an error.
// The marker does its file work at once on the calling thread (the app's main thread); it is
// not shared between threads.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONError.h"
#include "core/json/JSONObject.h"
#include "core/json/JSONWriter.h"

namespace nolt {

class SessionMarker {
public:
    static constexpr std::string_view fileName = "running.json";

    // The record in the file.
    struct Session {
        Timestamp startedAt;
        std::string version;
        std::string build;
        bool wasRecording = false;
        std::optional<std::int32_t> processID;

        // Strict: the first four keys are required, "processID" may be absent; other keys are
        // ignored.
        [[nodiscard]] static std::expected<Session, JSONError> fromJSON(JSONObject object);
        void toJSON(JSONWriter& writer) const;

        bool operator==(const Session&) const = default;
    };

    // begin() found the marker of another process that still runs, and left it in place.
    struct HeldByRunningProcess {
        std::int32_t processID = 0;

        bool operator==(const HeldByRunningProcess&) const = default;
    };

    // What begin() found: the previous run's record when it ended uncleanly, or none.
    using Begun = std::expected<std::optional<Session>, HeldByRunningProcess>;

    using LivenessTest = std::function<bool(std::int32_t processID)>;

    // The marker of the logs folder `directory`; touches no file. `files` must outlive it.
    SessionMarker(FileSystem& files, const std::filesystem::path& directory,
                  std::int32_t processID = currentProcessID(), LivenessTest isRunning = processIsRunning);

    // Whether a process with this id exists: signal 0 reaches it, or is refused only for lack
    // of permission (it belongs to another user). Never for an id of 0 or below.
    static bool processIsRunning(std::int32_t processID);
    static std::int32_t currentProcessID();

    const std::filesystem::path& url() const { return url_; }

    // Reads the previous marker and, unless another running process holds it, writes this run's
    // (not recording, with this process's id), creating the folder when needed. Returns the
    // previous run's record when that run ended uncleanly: it has no process id, or its id is
    // this process's own, or no process of that id is running. When a process of another id
    // still runs, the marker is kept as it is and HeldByRunningProcess names that process: this
    // run then keeps no marker (it calls neither setRecording nor end).
    [[nodiscard]] Begun begin(std::string_view version, std::string_view build, Timestamp now);

    // Stores whether a recording is active, writing only when the value changes. Does nothing
    // when there is no readable marker.
    void setRecording(bool recording);

    // Removes the marker, unless it holds another process's id.
    void end();

private:
    std::optional<Session> read() const;
    void write(const Session& session) const;

    FileSystem& files_;
    std::filesystem::path url_;
    std::int32_t processID_;
    LivenessTest isRunning_;
};

}  // namespace nolt
