// This machine's record of the audio files that retention deleted (which meeting, recording
// and file, how large, when and why) and of the last scheduled retention run; kept in
// "local/retention-ledger.json" and never carried to another machine. Holds the newest 500
// entries, oldest first.
//
// File form: compact JSON {"schemaVersion", "entries": [{"meetingID", "meetingTitle",
// "artifactID", "relativePath", "byteCount"?, "deletedAt", "reason"}], "lastRunAt"?}; unknown
// keys are ignored. Any schema version is accepted.
//
// A file that cannot be read whole (malformed, a required key missing, an entry unreadable)
// keeps what could be read, and the next save first renames the damaged file aside, to
// "retention-ledger.damaged-<UTC time>.json" beside it, so that no history is overwritten.
//
// A plain value; load and save go through the given FileSystem. One copy per thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONWriter.h"
#include "core/retention/RetentionDefaults.h"

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace nolt {

class RetentionLedger {
public:
    using Path = std::filesystem::path;

    static constexpr std::size_t maximumEntries = 500;

    struct Entry {
        UUID meetingID;
        std::string meetingTitle;
        UUID artifactID;
        std::string relativePath;
        std::optional<std::int64_t> byteCount;
        Timestamp deletedAt;
        // "manual", "afterProcessing" or "policy: " and the policy's summary.
        std::string reason;

        [[nodiscard]] static std::expected<Entry, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Entry&) const = default;
    };

    std::int64_t schemaVersion = RetentionDefaults::RetentionLedger::schemaVersion;
    std::vector<Entry> entries;
    std::optional<Timestamp> lastRunAt;

    // "<root>/local/retention-ledger.json".
    static Path url(const Path& libraryRoot);

    // The ledger in `file`; empty when the file is missing. Never fails: a damaged file gives
    // its readable entries and is set aside by the next save. A read the system failed (EMFILE,
    // EIO...) gives an empty ledger that refuses to be saved over the file.
    static RetentionLedger load(FileSystem& files, const Path& file);

    // Creates the folder, sets a damaged file aside (named with `now`), then replaces the file
    // atomically. On failure the in-memory ledger is unchanged and may be saved again. Refused
    // with the read's error when the load could not read the existing file.
    [[nodiscard]] std::expected<void, FileError> save(FileSystem& files, const Path& file, Timestamp now);

    // Appends in the given order, then drops entries from the front beyond the newest 500.
    void append(const std::vector<Entry>& added);

    // Whether the file this ledger was loaded from could not be read whole and is still to be
    // set aside.
    bool loadedFromDamagedFile() const { return damaged_; }

    bool operator==(const RetentionLedger& other) const {
        return schemaVersion == other.schemaVersion && entries == other.entries && lastRunAt == other.lastRunAt;
    }

    void toJSON(JSONWriter& writer) const;

private:
    bool damaged_ = false;
    std::optional<FileError> readFailure_;
};

}  // namespace nolt
