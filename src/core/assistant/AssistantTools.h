// The Model Context Protocol tools that nolt-mcp offers an AI assistant: six read tools that
// search and read the meeting library through its search index and meeting files, and five
// change tools that file change requests for the app and wait briefly for its answer. The
// catalogue (names, descriptions, schemas, annotations) is fixed; the change tools are listed
// only while writeAccess() answers yes, which is asked afresh every time.
//
// Nothing here writes to the library except the request queue's files. The search index is
// opened through a LibraryIndexHandle that never repairs (empties) the app's index file: a
// file that cannot be opened as it is makes the handle fall back to a private index.
//
// Used by the MCP server's one thread, one call at a time; takes no lock of its own. Not
// copyable (it owns the index handle).
#pragma once

#include "core/assistant/AssistantArguments.h"
#include "core/assistant/AssistantRequest.h"
#include "core/assistant/AssistantRequestQueue.h"
#include "core/assistant/AssistantToolError.h"
#include "core/assistant/MCPValue.h"
#include "core/base/Clock.h"
#include "core/base/UUID.h"
#include "core/index/ClaimVerifier.h"
#include "core/index/LibraryIndex.h"
#include "core/index/LibraryIndexHandle.h"
#include "core/storage/LibraryMeeting.h"
#include "core/storage/LibraryReader.h"
#include "core/text/TimeZone.h"

#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class AssistantTools {
public:
    struct Output {
        std::string text;     // what the assistant reads
        MCPValue structured;  // always an object
        bool operator==(const Output&) const = default;
    };
    using Arguments = MCPValue::Object;
    using Result = std::expected<Output, AssistantToolError>;

    static constexpr std::string_view changesOffMessage =
        "Changes by assistants are turned off. The person can turn them on in Nolt \u2192 Settings \u2192 Assistant "
        "\u2192 \"Let assistants make changes\". Reading still works.";
    // The queue holds AssistantRequestQueue::maximumWaiting requests the app has not answered.
    static constexpr std::string_view queueFullMessage =
        "Nolt already has 100 changes waiting to be applied (it may not be running), so this change was not filed. "
        "Ask the person to open Nolt so it applies the waiting changes, then try again.";
    static_assert(AssistantRequestQueue::maximumWaiting == 100, "queueFullMessage names the bound");

    // `clock` gives request times and paces index re-syncs (by default the system's); `zone` is
    // the zone of every date argument and date text; `verifier` gives meetings' statements.
    AssistantTools(LibraryReader reader, double syncInterval, TimeZone zone,
                   std::shared_ptr<const Clock> clock = nullptr,
                   std::shared_ptr<const ClaimVerifier> verifier = nullptr);
    AssistantTools(const AssistantTools&) = delete;
    AssistantTools& operator=(const AssistantTools&) = delete;

    static const std::vector<MCPValue>& definitions();
    static const std::vector<MCPValue>& writeDefinitions();
    static const std::vector<std::string>& toolNames();
    static const std::vector<std::string>& writeToolNames();

    // The read definitions, then the change definitions while writeAccess() answers yes.
    std::vector<MCPValue> availableDefinitions() const;
    // Runs a tool by its exact name.
    [[nodiscard]] Result call(std::string_view name, const Arguments& arguments);

    const LibraryReader& reader() const { return reader_; }
    const AssistantRequestQueue& requests() const { return requests_; }
    double syncInterval() const { return indexHandle_->syncInterval(); }
    void setSyncInterval(double seconds) { indexHandle_->setSyncInterval(seconds); }

    // Whether changes are allowed now; by default the library's allow-changes switch.
    std::function<bool()> writeAccess;
    // How long a change waits for the app's result, in seconds.
    double writeTimeout;
    // The assistant client's name, filed with each request.
    std::optional<std::string> agentName;
    // The wait for a result runs on this clock's monotonic seconds and sleeps with `pause`
    // (tests advance a manual clock instead of sleeping).
    std::shared_ptr<const Clock> waitClock;
    std::function<void(double seconds)> pause;

private:
    struct TagAndFolder {
        std::vector<std::string> tags;
        std::optional<UUID> folderID;
        std::optional<std::string> unknownFolder;
        std::optional<std::string> note;
    };

    [[nodiscard]] Result searchMeetings(const Arguments& arguments);
    [[nodiscard]] Result findClaims(IndexedClaim::Kind kind, const Arguments& arguments);
    [[nodiscard]] Result listRecent(const Arguments& arguments);
    [[nodiscard]] Result getMeeting(const Arguments& arguments);
    [[nodiscard]] Result getPassage(const Arguments& arguments);
    [[nodiscard]] Result change(std::string_view name, const Arguments& arguments);
    // The filing of a built request and the wait for the app's answer.
    [[nodiscard]] Result file(const AssistantRequest& request);

    [[nodiscard]] std::expected<std::shared_ptr<LibraryIndex>, AssistantToolError> freshIndex();
    [[nodiscard]] std::expected<TagAndFolder, AssistantToolError> tagAndFolder(const Arguments& arguments) const;
    std::map<UUID, std::string> folderNames() const;
    // The library settings the read tools honour.
    bool includesMeetingMaterials() const;
    std::optional<std::string> yourName() const;
    [[nodiscard]] std::expected<LibraryMeeting, AssistantToolError> visibleMeeting(const UUID& id);
    // The "No folder named" line of an unmatched folder filter.
    std::string unknownFolderLine(const std::string& folder, std::vector<std::string> names) const;

    LibraryReader reader_;
    AssistantRequestQueue requests_;
    std::shared_ptr<const Clock> clock_;
    TimeZone zone_;
    std::shared_ptr<const ClaimVerifier> verifier_;
    std::unique_ptr<LibraryIndexHandle> indexHandle_;
};

}  // namespace nolt
