// The app's append-only record of what assistants asked to change and what became of it:
// "local/agent-log.jsonl", one compact JSON object and a line feed per applied, rejected or
// undone request, each append fsynced. Readers skip lines that do not decode, and read the file
// as a stream with a bound per line, so a damaged or hostile log never has to fit in memory
// whole. An entry whose values would make its line longer than that bound (a note added to
// very long notes holds them whole, before and after) is written without its previousValue and
// newValue: the record stays readable, and that change can no longer be undone. nolt-mcp
// neither reads nor writes it.
//
// A copyable value holding the library folder; nothing is cached. Synchronous; the app calls
// it from its main thread.
#pragma once

#include "core/assistant/AssistantRequest.h"
#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"

#include <expected>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace nolt {

class AssistantAuditLog {
public:
    struct Entry {
        enum class Status { applied, rejected, undone };
        static std::string_view rawValue(Status status);

        UUID id;
        Timestamp at;
        UUID requestID;
        AssistantRequest::Kind kind = AssistantRequest::Kind::appendNote;
        std::optional<std::string> agent;
        std::optional<UUID> meetingID;
        std::optional<std::string> meetingTitle;
        std::string summary;
        Status status = Status::applied;
        std::optional<std::string> reason;
        std::optional<std::string> previousValue;
        std::optional<std::string> newValue;
        std::optional<UUID> undoes;

        [[nodiscard]] static std::expected<Entry, JSONError> fromJSON(JSONElement element);
        [[nodiscard]] static std::expected<Entry, JSONError> decode(std::string_view bytes);
        [[nodiscard]] std::expected<std::string, JSONError> encoded() const;
        bool operator==(const Entry&) const = default;
    };

    // `files` must outlive the log.
    AssistantAuditLog(std::filesystem::path root, FileSystem& files);

    std::filesystem::path url() const;

    [[nodiscard]] std::expected<void, std::variant<FileError, JSONError>> append(const Entry& entry) const;
    // Every readable entry in file order. Never fails.
    std::vector<Entry> entries() const;
    // The `undoes` ids of the undo entries.
    std::set<UUID> undoneEntryIDs() const;
    // Whether an applied or rejected entry names this request.
    bool contains(const UUID& requestID) const;

private:
    std::filesystem::path root_;
    FileSystem* files_;
};

}  // namespace nolt
