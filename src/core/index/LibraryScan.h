// The index's lock-free, read-only view of a library folder: the meeting files with their
// stat fingerprints, each meeting read tolerantly as a LibraryMeeting (retried, then its
// backup), the live folders and the demo meetings listed in the onboarding state. It never
// writes and never fails: what cannot be read is left out or reads as empty.
//
// A plain value holding the root folder and the retry settings; any thread.
#pragma once

#include "core/base/Timestamp.h"
#include "core/base/UUID.h"
#include "core/index/LibraryMeeting.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace nolt {

class LibraryScan {
public:
    // What a meeting file looked like when it was listed; equal when all three fields are.
    struct Fingerprint {
        // Modification time in seconds since 1970, nanoseconds as the fraction.
        double modified = 0;
        std::uint64_t size = 0;
        std::uint64_t inode = 0;
        bool operator==(const Fingerprint&) const = default;
    };

    struct Entry {
        UUID id;  // the folder's name
        Fingerprint fingerprint;
        std::filesystem::path url;  // the folder's "meeting.json"
    };

    struct Folder {
        UUID id;
        std::string name;
        std::optional<Timestamp> deletedAt;
        bool operator==(const Folder&) const = default;
    };

    explicit LibraryScan(std::filesystem::path root, int retries = 3, double retryDelay = 0.02)
        : root_(std::move(root)), retries_(retries), retryDelay_(retryDelay) {}

    const std::filesystem::path& root() const { return root_; }

    // One entry per item of the "meetings" folder (hidden names skipped, in listing order) whose
    // name is a UUID and that holds a regular "meeting.json"; empty when the folder cannot be
    // listed.
    std::vector<Entry> entries() const;

    // The fingerprint of a regular file, from one status call; none for anything else.
    static std::optional<Fingerprint> fingerprint(const std::filesystem::path& path);

    // The meeting of a meeting file: none when no file is there. A read or decode failure is
    // tried `retries` more times, `retryDelay` seconds apart, then the backup beside the file
    // ("meeting.backup.json") once.
    std::optional<LibraryMeeting> meeting(const std::filesystem::path& url) const;

    // True when a recording of the meeting is the installable demo meeting's audio.
    static bool looksLikeDemo(const LibraryMeeting& meeting);

    // The ids under "demoMeetingIDs" of local/onboarding.json, else (when that file cannot be
    // read or decoded) of local/onboarding.backup.json; empty when neither can be read or the
    // key is missing.
    std::set<UUID> demoMeetingIDs() const;

    // The folders without a deletion time from folders.json (else folders.backup.json), sorted
    // by name as a file browser sorts; empty when neither can be read.
    std::vector<Folder> folders() const;

private:
    std::filesystem::path root_;
    int retries_;
    double retryDelay_;
};

}  // namespace nolt
