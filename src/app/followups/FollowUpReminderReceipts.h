// The library's record, on this computer, of the actions already copied to the task folder:
// "reminders-receipts.json" in the library's local folder, one compact JSON object of kept
// unknown keys, "schemaVersion" 1 and "receipts" (token → identifier, list name, optional
// payload hash, first-written time in seconds since 2001), at most 4,096 receipts and 1 MiB.
// Receipts only accumulate: a refresh merges the file into memory (file wins, unknown keys
// united), a save writes memory back atomically. A file that is a link, not regular, too large,
// undecodable, of another version, over the limit or keyed by a non-UUID fails the refresh and
// is never written over in that attempt.
//
// Threads: the thread that owns it (the main thread); the file is small and read in place.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "core/base/Timestamp.h"
#include "core/json/RecordCoding.h"

namespace nolt {

class FileSystem;

class FollowUpReminderReceipts {
public:
    static constexpr std::size_t maxReceipts = 4096;
    static constexpr std::uint64_t maxBytes = 1'048'576;
    static constexpr std::string_view fileName = "reminders-receipts.json";

    struct Receipt {
        std::string identifier;
        std::string listName;
        std::optional<std::string> payloadSHA256;
        Timestamp exportedAt;
        UnknownFields unknownFields;
        bool operator==(const Receipt&) const = default;
    };

    // Writes the file's bytes in place of the old ones (by default atomically through `files`).
    using Persist = std::function<bool(const std::string& bytes, const std::filesystem::path& file)>;

    FollowUpReminderReceipts(FileSystem& files, std::filesystem::path localFolder, Persist persist = {});

    const std::filesystem::path& file() const { return file_; }
    const std::map<std::string, Receipt>& receipts() const { return receipts_; }
    const Receipt* find(const std::string& token) const;
    void store(const std::string& token, Receipt receipt) { receipts_[token] = std::move(receipt); }

    // Merges the file into memory; false when it cannot be read (see above).
    [[nodiscard]] bool refresh();
    // Writes memory to the file; false when it is too large or cannot be written.
    [[nodiscard]] bool save();

    // The file's text for these receipts and top-level unknown keys.
    static std::optional<std::string> encode(const std::map<std::string, Receipt>& receipts,
                                             const UnknownFields& documentFields);

private:
    FileSystem& files_;
    std::filesystem::path file_;
    Persist persist_;
    std::map<std::string, Receipt> receipts_;
    UnknownFields documentFields_;
};

}  // namespace nolt
