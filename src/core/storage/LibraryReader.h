// The read-only, lock-free view of the library folder for every reader but the app's meeting
// store: nolt-mcp and its assistant tools, the library index, library questions and the app's
// background services. They read while the app writes the same files, in this process or
// another, and take no lock; the reader copes with a document that is missing, half-written or
// unreadable by retrying, by falling back to the document's backup copy and in the end by
// answering with nothing (none, an empty list, false) instead of failing. It never creates,
// changes, renames, restores or deletes anything, and it never reports damage: that is the
// app's work (MeetingRepository).
//
// Every reader of the system is built with StorageDefaults::LibraryReader's 3 retries, 0.02 s
// apart. A meeting folder whose name spells the identifier in another letter case is found by
// meeting(id) and isTombstoned (MeetingFolderLookup.h). A meeting folder that leads out of the
// library through a link (MeetingFolderLinks.h) is neither listed nor read, as the app refuses
// it. Meeting documents are decoded into the lenient projection LibraryMeeting.
//
// A plain value with no shared state and no cache: every call goes to the disk. Any number of
// readers may run on any threads; the only blocking is meeting(at)'s pause between attempts, on
// the caller's thread. The FileSystem must outlive the reader.
#pragma once

#include "core/base/UUID.h"
#include "core/files/FileSystem.h"
#include "core/storage/LibraryMeeting.h"
#include "core/storage/LibraryFolder.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nolt {

class LibraryReader {
public:
    using Path = std::filesystem::path;
    // Waits the given number of seconds on the calling thread (tests count instead).
    using Pause = std::function<void(double seconds)>;

    // The status of a document file, to notice a changed document without reading it. A rewrite
    // renames a new file into place, so it changes the inode even when size and time match.
    struct Fingerprint {
        // Modification time in seconds since 1970, nanoseconds included.
        double modified = 0;
        std::int64_t size = 0;
        std::uint64_t inode = 0;
        bool operator==(const Fingerprint&) const = default;
    };

    // One meeting document found on disk.
    struct Entry {
        // Read from the folder's name (either letter case).
        UUID id;
        Fingerprint fingerprint;
        // "meetings/<folder name>/meeting.json".
        Path url;
        bool operator==(const Entry&) const = default;
    };

    // The file name of the onboarding demo meeting's recording.
    static constexpr std::string_view demoAudioFileName = "demo-product-launch-sync.m4a";

    // The app's library folder (MeetingRepository::defaultRoot).
    static Path defaultRoot();

    // `retries` extra attempts at an unreadable meeting document, `retryDelay` seconds before each.
    LibraryReader(Path root, int retries, double retryDelay, FileSystem& files, Pause pause = sleepFor);

    const Path& root() const { return root_; }
    // The file system every read goes through; the index and the assistant files use it too.
    FileSystem& files() const { return *files_; }
    int retries;
    double retryDelay;

    Path meetingsDirectory() const { return root_ / "meetings"; }
    Path localDirectory() const { return root_ / "local"; }
    // The library index's database (its location only).
    Path indexURL() const { return localDirectory() / "index.sqlite"; }

    // Each item of "meetings/" (hidden ones skipped) whose name is a UUID and whose
    // "meeting.json" is, links followed, a regular file, but for the refused folders of
    // MeetingFolderLinks; in listing order. Reads no document.
    std::vector<Entry> entries() const;
    // stat(2) of the file, links followed; nothing unless it is a regular file.
    static std::optional<Fingerprint> fingerprint(const Path& file, FileSystem& files);
    // The fingerprint of a file's status.
    static Fingerprint fingerprint(const FileStatus& status);

    // The meeting document at `url`: nothing at once when no item is there or its folder is
    // refused (MeetingFolderLinks); otherwise up to 1 + `retries` attempts with a pause before
    // each retry, then the backup once.
    std::optional<LibraryMeeting> meeting(const Path& url) const;
    // Where the meeting's document is: "meetings/<folder>/meeting.json" in the folder that
    // MeetingFolderLookup finds for the identifier (in either letter case).
    Path meetingURL(const UUID& id) const;
    // The same for meetingURL(id).
    std::optional<LibraryMeeting> meeting(const UUID& id) const;
    // Every readable meeting of entries(), newest first by start (else creation); ties keep
    // the listing order.
    std::vector<LibraryMeeting> allMeetings() const;
    // False while the meeting's folder holds "meeting.json"; otherwise whether it holds
    // "tombstone.json" (whose content is never read).
    bool isTombstoned(const UUID& id) const;

    // The live folders of "folders.json" (else its backup), sorted by name in the file
    // browser's order for the user's locale.
    std::vector<LibraryFolder> folders() const;
    // The first of folders() whose name matches the trimmed `name` ignoring case and
    // diacritics; nothing for a blank name.
    std::optional<LibraryFolder> folder(std::string_view name) const;

    // "includeMeetingMaterialsInAI" of "settings.json" (else its backup): true only when it
    // holds true.
    bool includesMeetingMaterials() const;
    // "yourName" of the settings, trimmed; nothing when absent or blank.
    std::optional<std::string> yourName() const;
    // "demoMeetingIDs" of "local/onboarding.json" (else its backup).
    std::set<UUID> demoMeetingIDs() const;
    // Whether a recording of the meeting has exactly the demo recording's relative path.
    static bool looksLikeDemo(const LibraryMeeting& meeting);

    static void sleepFor(double seconds);

private:
    // The value that `decode` finds in the first of `file` and its backup that it accepts.
    template <class Value, class Decode>
    std::optional<Value> firstDecoded(const Path& file, Decode&& decode) const;

    Path root_;
    FileSystem* files_;
    Pause pause_;
};

}  // namespace nolt
