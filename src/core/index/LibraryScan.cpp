/*
 * Turns the files under a library root into values for the index, with read and decode errors
 * ending as an absent value or an empty list. Meetings take two steps: entries() lists the files
 * with their fingerprints, then meeting() decodes one by its path. Folders and demo ids share
 * documentOrBackup, which runs a decode function over the main file and then the backup. No
 * results are kept between calls, so each call reads the disk again.
 */
#include "core/index/LibraryScan.h"

#include "core/files/PosixFileSystem.h"
#include "core/index/Lossy.h"
#include "core/index/ProjectionFields.h"
#include "core/json/JSONDocument.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace nolt {

namespace fields = ProjectionFields;

namespace {

// Meeting documents larger than this are not read (a damaged or hostile file).
constexpr std::uint64_t kMaximumDocumentBytes = 512ull * 1024 * 1024;
constexpr std::string_view kDemoRecording = "demo-product-launch-sync.m4a";

// One file system object serves every scan, including the static fingerprint(). It is created on
// first use, and the language makes that initialization safe when several threads arrive together.
PosixFileSystem& files() {
    static PosixFileSystem system;
    return system;
}

std::optional<std::string> contents(const std::filesystem::path& path) {
    std::expected<std::string, FileError> bytes = files().readFile(path, kMaximumDocumentBytes);
    return bytes ? std::optional<std::string>(std::move(*bytes)) : std::nullopt;
}

// Reads `path`, else `backup`, with `decode` turning a parsed root into a value; a file that
// cannot be read or decoded falls through to the backup.
template <class T, class Decode>
std::optional<T> documentOrBackup(const std::filesystem::path& path, const std::filesystem::path& backup,
                                  Decode&& decode) {
    for (const std::filesystem::path* candidate : {&path, &backup}) {
        const std::optional<std::string> bytes = contents(*candidate);
        if (!bytes) {
            continue;
        }
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
        if (!document) {
            continue;
        }
        // Any decoded value ends the search, even an empty one: a main file that decodes to an
        // empty set hides a backup that still lists ids. The value must own its data, since the
        // bytes and the parsed document end with this iteration.
        if (std::optional<T> value = decode(document->root())) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<LibraryScan::Folder> folderOf(JSONElement element) {
    const std::expected<JSONObject, JSONError> object = element.object();
    if (!object) {
        return std::nullopt;
    }
    const fields::Field<UUID> id = fields::uuid(*object, "id");
    const fields::Field<std::string_view> name = fields::text(*object, "name");
    const fields::Field<Timestamp> deletedAt = fields::date(*object, "deletedAt");
    // A deletion time that is wrong rejects the whole folder; treating it as absent would list the
    // folder as live. The id and name are required.
    if (!id.present() || !name.present() || deletedAt.wrong()) {
        return std::nullopt;
    }
    return LibraryScan::Folder{id.value, std::string(name.value), deletedAt.optional()};
}

}  // namespace

std::optional<LibraryScan::Fingerprint> LibraryScan::fingerprint(const std::filesystem::path& path) {
    const std::expected<FileStatus, FileError> status = files().status(path);
    if (!status || !status->isRegular()) {
        return std::nullopt;
    }
    // The inode tells a file swapped in by a rename from its predecessor even when size and
    // modification time are equal.
    return Fingerprint{status->modified, status->size, status->inode};
}

std::vector<LibraryScan::Entry> LibraryScan::entries() const {
    std::vector<Entry> entries;
    const std::filesystem::path meetings = root_ / "meetings";
    const std::expected<std::vector<std::string>, FileError> names = files().listFolder(meetings, HiddenEntries::skip);
    if (!names) {
        return entries;
    }
    entries.reserve(names->size());
    for (const std::string& name : *names) {
        const std::optional<UUID> id = UUID::parse(name);
        if (!id) {
            continue;
        }
        std::filesystem::path url = meetings / name / "meeting.json";
        // The fingerprint is taken before the path is moved into the entry. A folder whose meeting
        // file vanished after the listing is simply left out.
        if (const std::optional<Fingerprint> print = fingerprint(url)) {
            entries.push_back(Entry{*id, *print, std::move(url)});
        }
    }
    return entries;
}

std::optional<LibraryMeeting> LibraryScan::meeting(const std::filesystem::path& url) const {
    // A missing file returns before the backup is tried, so a leftover backup does not bring back
    // a meeting whose main file is gone.
    if (!files().exists(url)) {
        return std::nullopt;
    }
    // The first pass is not a retry: with 3 retries and a 0.02 second delay there are up to 4
    // reads and 3 sleeps, about 0.06 seconds of waiting. With 0 retries the file is read once.
    for (int attempt = 0; attempt <= retries_; ++attempt) {
        if (attempt > 0 && retryDelay_ > 0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(retryDelay_));
        }
        if (const std::optional<std::string> bytes = contents(url)) {
            if (std::expected<LibraryMeeting, JSONError> meeting = LibraryMeeting::decode(*bytes)) {
                return std::move(*meeting);
            }
        }
    }
    std::filesystem::path backup = url;
    // Only the last extension is replaced, and the missing dot is added: "meeting.json" becomes
    // "meeting.backup.json".
    backup.replace_extension("backup.json");
    if (const std::optional<std::string> bytes = contents(backup)) {
        if (std::expected<LibraryMeeting, JSONError> meeting = LibraryMeeting::decode(*bytes)) {
            return std::move(*meeting);
        }
    }
    return std::nullopt;
}

bool LibraryScan::looksLikeDemo(const LibraryMeeting& meeting) {
    // The whole relative path must match, so the same file name below a subfolder does not count.
    return std::ranges::any_of(meeting.audio,
                               [](const LibraryMeeting::Audio& audio) { return audio.relativePath == kDemoRecording; });
}

std::set<UUID> LibraryScan::demoMeetingIDs() const {
    const std::filesystem::path local = root_ / "local";
    // Decoding fails for a non-object or a "demoMeetingIDs" that is not a list of ids; a missing
    // key decodes as no ids.
    const auto decode = [](JSONElement root) -> std::optional<std::set<UUID>> {
        const std::expected<JSONObject, JSONError> object = root.object();
        if (!object) {
            return std::nullopt;
        }
        std::set<UUID> ids;
        const std::optional<JSONElement> listed = fields::member(*object, "demoMeetingIDs");
        if (!listed) {
            return ids;
        }
        const std::expected<JSONArray, JSONError> array = listed->array();
        if (!array) {
            return std::nullopt;
        }
        const JSONArray elements = *array;
        for (const JSONElement element : elements) {
            const std::expected<std::string_view, JSONError> text = element.string();
            const std::optional<UUID> id = text ? UUID::parse(*text) : std::nullopt;
            if (!id) {
                // One element that is not a UUID string discards the ids gathered so far and fails
                // the document, which sends documentOrBackup to the backup instead of returning a
                // partial list.
                return std::nullopt;
            }
            ids.insert(*id);
        }
        return ids;
    };
    return documentOrBackup<std::set<UUID>>(local / "onboarding.json", local / "onboarding.backup.json", decode)
        .value_or(std::set<UUID>());
}

std::vector<LibraryScan::Folder> LibraryScan::folders() const {
    const auto decode = [](JSONElement root) -> std::optional<std::vector<Folder>> {
        const std::expected<JSONObject, JSONError> object = root.object();
        if (!object) {
            return std::nullopt;
        }
        return Lossy<Folder>::read(fields::member(*object, "folders"), folderOf).values;
    };
    std::vector<Folder> folders =
        documentOrBackup<std::vector<Folder>>(root_ / "folders.json", root_ / "folders.backup.json", decode)
            .value_or(std::vector<Folder>());
    // Deleted folders are dropped after decoding, so a main file listing only deleted folders
    // still gives an empty result and does not fall through to the backup.
    std::erase_if(folders, [](const Folder& folder) { return folder.deletedAt.has_value(); });
    const Collator order = Collator::fileBrowserOrder(Locales::current());
    // Folders whose names compare equal keep their order from the file.
    std::ranges::stable_sort(folders, [&](const Folder& a, const Folder& b) { return order(a.name, b.name); });
    return folders;
}

}  // namespace nolt
