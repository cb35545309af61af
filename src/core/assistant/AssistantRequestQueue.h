// The folder through which assistant change requests travel from nolt-mcp to the app:
// "local/requests" in the library folder, with its "done" folder. The programs share no memory
// and no lock; the file operations are the protocol:
//
//   filing   ".<ID>.partial" created exclusively, written whole, fsynced, then hard-linked to
//            "<ID>.json" (a link never replaces a published name), the temporary name removed
//            and the request folder fsynced, so a request reported as filed survives a crash;
//   pending  "<ID>.json";
//   answered "<ID>.result.json" written atomically, then the request renamed into "done".
//
// At most maximumWaiting requests wait at once: an assistant left filing while the app is closed
// fills no disk. Two programs filing at the same moment may each see room for the last one, so
// the bound holds to within the number of programs filing at once.
//
// An id is known while any of its request, result or done file exists, so ids are never
// reused. Request and result files are read with size bounds; a larger file is unreadable, and
// a request whose encoding exceeds the request bound is refused before anything is written.
// "local", the request and the done folder must be real folders (never symbolic links), and
// each one made has its parent synced, so a filed request survives a power loss.
// complete() syncs both folders after the move into "done".
//
// A copyable value holding the library folder; every operation works on the file system
// afresh. Synchronous; any thread.
#pragma once

#include "core/assistant/AssistantRequest.h"
#include "core/assistant/AssistantRequestRejection.h"
#include "core/assistant/AssistantRequestResult.h"
#include "core/base/Clock.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONError.h"

#include <cstddef>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace nolt {

class AssistantRequestQueue {
public:
    // How many filed requests may wait for the app; a request beyond is refused as full.
    static constexpr std::size_t maximumWaiting = 100;

    struct Pending {
        UUID id;  // from the file name
        std::filesystem::path url;
        std::optional<AssistantRequest> request;  // absent when the file cannot be read as one
        bool operator==(const Pending&) const = default;
    };

    struct QueueError {
        enum class Kind { duplicate, cannotCreate, full };
        Kind kind = Kind::duplicate;
        UUID id;           // for duplicate
        std::string text;  // for cannotCreate: the system's description of the error number

        static QueueError duplicate(UUID id) { return QueueError{Kind::duplicate, id, {}}; }
        static QueueError cannotCreate(int errorNumber);
        static QueueError full() { return QueueError{Kind::full, UUID(), {}}; }
        // `duplicate(<ID>)`, `cannotCreate("<text>")` or `full(<maximumWaiting>)`.
        std::string description() const;
        bool operator==(const QueueError&) const = default;
    };

    // Why a filing failed: invalid, a queue error, a folder that could not be made, or a
    // request that could not be encoded.
    using EnqueueError = std::variant<AssistantRequestRejection, QueueError, FileError, JSONError>;
    static std::string describe(const EnqueueError& error);

    // `files` must outlive the queue.
    AssistantRequestQueue(std::filesystem::path root, FileSystem& files);

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path directory() const;
    std::filesystem::path doneDirectory() const;
    std::filesystem::path requestURL(const UUID& id) const;
    std::filesystem::path resultURL(const UUID& id) const;
    std::filesystem::path doneURL(const UUID& id) const;

    bool isKnown(const UUID& id) const;
    // The requests filed and not yet answered, readable or not.
    std::size_t waiting() const;
    [[nodiscard]] std::expected<void, EnqueueError> enqueue(const AssistantRequest& request) const;
    // Readable requests by createdAt, then id text; unreadable ones after them by file-name id.
    std::vector<Pending> pending() const;
    std::optional<AssistantRequestResult> result(const UUID& id) const;
    // Sleeps the calling thread for the given seconds (tests advance a manual clock instead).
    using Pause = std::function<void(double seconds)>;
    // Polls result(id): reads at once, then after pauses of `interval` (cut to the time left)
    // until `timeout` seconds on `clock`'s monotonic reading have passed; none when no result
    // came. A timeout of 0 reads once.
    std::optional<AssistantRequestResult> waitForResult(const UUID& id, double timeout, double interval,
                                                        const Clock& clock, const Pause& pause) const;
    // Writes the result, then moves the request (when still pending) into "done".
    [[nodiscard]] std::expected<void, std::variant<FileError, JSONError>> complete(
        const UUID& id, const AssistantRequestResult& result) const;
    // Removes results and finished requests older than `olderThan` seconds; never a pending one.
    void prune(double olderThan, Timestamp now) const;

private:
    std::filesystem::path root_;
    FileSystem* files_;
};

}  // namespace nolt
