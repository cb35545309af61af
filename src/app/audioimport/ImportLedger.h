// This machine's record of imported files, "local/import-ledger.json" in the library: which
// meeting each imported file's SHA-256 went into and how it came in, the hashes of files
// already read (by path, size and modification date, so an unchanged file is not read again),
// and the recorder capture imports, kept as they were read. A cache: a ledger that cannot be
// read counts as empty, and it is written whole.
//
// A plain value; load() and save() use the caller's thread and FileSystem.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/files/FileError.h"
#include "core/files/FileSystem.h"
#include "core/json/JSONElement.h"
#include "core/json/JSONError.h"
#include "core/json/JSONValue.h"
#include "core/json/JSONWriter.h"

namespace nolt {

struct ImportLedger {
    // How a file came in; stored as its name.
    enum class Via { drop, watchedFolder, picker, device };

    struct Entry {
        std::string sha256;
        UUID meetingID;
        // The imported file's name with its extension.
        std::string originalName;
        Timestamp importedAt;
        Via via = Via::picker;
        // The file name of the enhanced copy that belongs to this file.
        std::optional<std::string> enhancedCopyName;
        // For an enhanced copy: the file name of the file it belongs to.
        std::optional<std::string> enhancedCopyOf;

        [[nodiscard]] static std::expected<Entry, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const Entry&) const = default;
    };

    struct KnownFile {
        std::int64_t size = 0;
        Timestamp modifiedAt;
        std::string sha256;

        [[nodiscard]] static std::expected<KnownFile, JSONError> fromJSON(JSONElement element);
        void toJSON(JSONWriter& writer) const;
        bool operator==(const KnownFile&) const = default;
    };

    std::int64_t schemaVersion = 1;
    // By SHA-256.
    std::map<std::string, Entry, std::less<>> entries;
    // By the file's lexically normal absolute path.
    std::map<std::string, KnownFile, std::less<>> knownFiles;
    // Kept as read: the recorder import owns their form.
    JSONValue::Object captureImports;

    static std::string_view viaText(Via via);

    // The ledger at `path`; the empty ledger when it is missing, unreadable or not a ledger.
    static ImportLedger load(const std::filesystem::path& path, FileSystem& files);
    // Writes the ledger atomically, creating its folder when missing.
    [[nodiscard]] std::expected<void, FileError> save(const std::filesystem::path& path, FileSystem& files) const;

    // The known hash of `file` while its size and modification date are the stored ones.
    std::optional<std::string> knownHash(const std::filesystem::path& file, std::int64_t size,
                                         Timestamp modifiedAt) const;
    // The key of `file` in knownFiles.
    static std::string knownFileKey(const std::filesystem::path& file);

    [[nodiscard]] static std::expected<ImportLedger, JSONError> fromJSON(JSONElement element);
    void toJSON(JSONWriter& writer) const;
    bool operator==(const ImportLedger&) const = default;
};

}  // namespace nolt
