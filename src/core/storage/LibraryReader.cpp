/*
 * Reads the library's documents straight from disk, by two routes. The folders, settings and
 * onboarding documents go through firstDecoded, which tries a document and then its backup, and
 * lets a decoder say whether what it finds counts. Meeting documents go through meeting(url),
 * which checks the folder, retries, and turns to the backup last; allMeetings() feeds it from
 * entries(), which lists without reading. The decoders keep "holds no value" apart from "does not
 * decode", because just the second sends the search on to the backup.
 */
#include "core/storage/LibraryReader.h"

#include "core/json/JSONDocument.h"
#include "core/json/JSONObject.h"
#include "core/json/RecordReader.h"
#include "core/storage/DocumentCoding.h"
#include "core/storage/MeetingFolderLinks.h"
#include "core/storage/MeetingFolderLookup.h"
#include "core/storage/MeetingRepository.h"
#include "core/text/Collator.h"
#include "core/text/Locales.h"
#include "core/text/TextFolding.h"
#include "core/text/Whitespace.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace nolt {

namespace {

constexpr std::string_view kMeetingFileName = "meeting.json";

// The member `key` of a document's object: none when absent or null, the value when it is a T;
// nothing (the document does not decode) when the root is no object or the value no T.
template <class T>
std::optional<std::optional<T>> optionalMember(JSONElement root, std::string_view key) {
    // The two layers of the result carry different answers. For a bool, an empty object gives an
    // outer value with nothing inside, while a member holding 5 gives no outer value, which makes
    // a decoder refuse the document.
    const std::expected<JSONObject, JSONError> object = root.object();
    if (!object) {
        return std::nullopt;
    }
    std::expected<std::optional<T>, JSONError> value = object->optional<T>(key);
    if (!value) {
        return std::nullopt;
    }
    return std::move(*value);
}

}  // namespace

LibraryReader::Path LibraryReader::defaultRoot() { return MeetingRepository::defaultRoot(); }

LibraryReader::LibraryReader(Path root, int retries, double retryDelay, FileSystem& files, Pause pause)
    : retries(retries), retryDelay(retryDelay), root_(std::move(root)), files_(&files), pause_(std::move(pause)) {}

void LibraryReader::sleepFor(double seconds) {
    // A zero or negative delay returns at once.
    if (seconds > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

// A file that cannot be read, does not parse or is refused by decode is passed over alike, with no
// retry or pause. The bytes and the parsed document end with each round of the loop, so the value
// that decode returns must own its data and not point into them.
template <class Value, class Decode>
std::optional<Value> LibraryReader::firstDecoded(const Path& file, Decode&& decode) const {
    for (const Path& candidate : {file, MeetingRepository::backupURL(file)}) {
        const std::expected<std::string, FileError> bytes =
            files_->readFile(candidate, DocumentCoding::maximumDocumentBytes);
        if (!bytes) {
            continue;
        }
        const std::expected<JSONDocument, JSONError> document = JSONDocument::parse(*bytes);
        if (!document) {
            continue;
        }
        if (std::optional<Value> value = decode(document->root())) {
            return value;
        }
    }
    return std::nullopt;
}

std::vector<LibraryReader::Entry> LibraryReader::entries() const {
    std::vector<Entry> found;
    const std::expected<std::vector<std::string>, FileError> names =
        files_->listFolder(meetingsDirectory(), HiddenEntries::skip);
    // A folder that cannot be listed looks the same to the caller as a library without meetings.
    if (!names) {
        return found;
    }
    for (const std::string& name : *names) {
        const std::optional<UUID> id = UUID::parse(name);
        if (!id) {
            continue;
        }
        // The path uses the name as listed, not the parsed identifier written out again, so it
        // fits the folder's letter case on disk.
        Path url = meetingsDirectory() / name / kMeetingFileName;
        // This comes before the fingerprint, which follows links and would otherwise take the
        // status of a file outside the library.
        if (MeetingFolderLinks::refused(*files_, root_, url.parent_path())) {
            continue;
        }
        if (std::optional<Fingerprint> print = fingerprint(url, *files_)) {
            found.push_back(Entry{.id = *id, .fingerprint = *print, .url = std::move(url)});
        }
    }
    return found;
}

std::optional<LibraryReader::Fingerprint> LibraryReader::fingerprint(const Path& file, FileSystem& files) {
    const std::expected<FileStatus, FileError> status = files.status(file);
    // A missing file, a folder in the file's place and a failed status call all end here.
    if (!status || !status->isRegular()) {
        return std::nullopt;
    }
    return fingerprint(*status);
}

LibraryReader::Fingerprint LibraryReader::fingerprint(const FileStatus& status) {
    return Fingerprint{
        .modified = status.modified, .size = static_cast<std::int64_t>(status.size), .inode = status.inode};
}

std::optional<LibraryMeeting> LibraryReader::meeting(const Path& url) const {
    // Tested before the loop, so a missing document costs no pauses. Its backup is not read
    // either: a meeting whose "meeting.json" is gone does not come back through its backup.
    if (!files_->exists(url) || MeetingFolderLinks::refused(*files_, root_, url.parent_path())) {
        return std::nullopt;
    }
    // retries is a public member and may be negative; without this floor the equality test that
    // ends the loop would not be met.
    const int extraAttempts = std::max(retries, 0);
    // With 3 retries, attempt runs from 0 to 3: four reads with three pauses between them, 0.06 s
    // in all at 0.02 s each. The file is read anew each time, since decodeTaking takes the bytes
    // and the app may have replaced the document meanwhile.
    for (int attempt = 0;; ++attempt) {
        std::expected<std::string, FileError> bytes = files_->readFile(url, DocumentCoding::maximumDocumentBytes);
        if (bytes) {
            if (std::expected<LibraryMeeting, JSONError> meeting = LibraryMeeting::decodeTaking(std::move(*bytes))) {
                return std::move(*meeting);
            }
        }
        // Leaving before the pause avoids a wait after the last attempt.
        if (attempt == extraAttempts) {
            break;
        }
        pause_(retryDelay);
    }
    std::expected<std::string, FileError> backup =
        files_->readFile(MeetingRepository::backupURL(url), DocumentCoding::maximumDocumentBytes);
    if (!backup) {
        return std::nullopt;
    }
    std::expected<LibraryMeeting, JSONError> meeting = LibraryMeeting::decodeTaking(std::move(*backup));
    return meeting ? std::optional<LibraryMeeting>(std::move(*meeting)) : std::nullopt;
}

LibraryReader::Path LibraryReader::meetingURL(const UUID& id) const {
    return MeetingFolderLookup::folder(*files_, meetingsDirectory(), id) / kMeetingFileName;
}

std::optional<LibraryMeeting> LibraryReader::meeting(const UUID& id) const { return meeting(meetingURL(id)); }

std::vector<LibraryMeeting> LibraryReader::allMeetings() const {
    std::vector<LibraryMeeting> meetings;
    for (const Entry& entry : entries()) {
        // A meeting can vanish or become unreadable after it was listed, and is then left out. The
        // pauses for unreadable documents add up on the calling thread, one meeting after another.
        if (std::optional<LibraryMeeting> found = meeting(entry.url)) {
            meetings.push_back(std::move(*found));
        }
    }
    std::stable_sort(meetings.begin(), meetings.end(),
                     [](const LibraryMeeting& a, const LibraryMeeting& b) { return a.date() > b.date(); });
    return meetings;
}

bool LibraryReader::isTombstoned(const UUID& id) const {
    // One lookup serves both tests, so they speak of the same folder.
    const Path folder = MeetingFolderLookup::folder(*files_, meetingsDirectory(), id);
    return !files_->exists(folder / kMeetingFileName) && files_->exists(folder / "tombstone.json");
}

std::vector<LibraryFolder> LibraryReader::folders() const {
    std::vector<LibraryFolder> folders =
        firstDecoded<std::vector<LibraryFolder>>(root_ / "folders.json", [](JSONElement root) {
            std::optional<std::vector<LibraryFolder>> decoded;
            const std::optional<std::optional<JSONElement>> list = optionalMember<JSONElement>(root, "folders");
            // A missing or null list is accepted as no folders. A list of another type leaves
            // decoded empty, which sends firstDecoded to the backup.
            if (list && (!*list || (*list)->kind() == JSONKind::array)) {
                RecordReader reader(root);
                reader.lenientList("folders", decoded.emplace(), &LibraryFolder::fromJSON);
            }
            return decoded;
        }).value_or(std::vector<LibraryFolder>());
    // Deleted folders go after the document has been chosen, so one whose folders are all deleted
    // gives an empty list and does not fall back to the backup.
    std::erase_if(folders, [](const LibraryFolder& folder) { return folder.deletedAt.has_value(); });
    const Collator order = Collator::fileBrowserOrder(Locales::current());
    // Names that compare equal keep the document's order, which also settles which of them
    // folder() returns.
    std::stable_sort(folders.begin(), folders.end(),
                     [&](const LibraryFolder& a, const LibraryFolder& b) { return order(a.name, b.name); });
    return folders;
}

std::optional<LibraryFolder> LibraryReader::folder(std::string_view name) const {
    // Both names are folded to a key before they are compared, so " Work " finds a folder called
    // "work".
    const std::string key = TextFolding::key(Whitespace::trimmed(name));
    if (key.empty()) {
        return std::nullopt;
    }
    for (LibraryFolder& folder : folders()) {
        if (TextFolding::key(folder.name) == key) {
            return std::move(folder);
        }
    }
    return std::nullopt;
}

bool LibraryReader::includesMeetingMaterials() const {
    // The first value_or covers the case that neither file decoded, the second an absent or null
    // member. A text "true" is refused and the backup asked; a settings file without the member
    // answers false by itself.
    return firstDecoded<std::optional<bool>>(
               root_ / "settings.json",
               [](JSONElement root) { return optionalMember<bool>(root, "includeMeetingMaterialsInAI"); })
        .value_or(std::nullopt)
        .value_or(false);
}

std::optional<std::string> LibraryReader::yourName() const {
    const std::optional<std::optional<std::string>> name =
        firstDecoded<std::optional<std::string>>(root_ / "settings.json", [](JSONElement root) {
            std::optional<std::optional<std::string>> text;
            if (const auto stored = optionalMember<std::string_view>(root, "yourName")) {
                text.emplace();
                // A blank name leaves the inner value empty but the document accepted, so an older
                // name in the backup does not return. The trimmed text is copied into a string
                // because the view would not outlast the document.
                if (*stored && !Whitespace::trimmed(**stored).empty()) {
                    *text = std::string(Whitespace::trimmed(**stored));
                }
            }
            return text;
        });
    return name.value_or(std::nullopt);
}

std::set<UUID> LibraryReader::demoMeetingIDs() const {
    return firstDecoded<std::set<UUID>>(localDirectory() / "onboarding.json",
                                        [](JSONElement root) {
                                            std::optional<std::set<UUID>> ids;
                                            const std::optional<std::optional<JSONArray>> list =
                                                optionalMember<JSONArray>(root, "demoMeetingIDs");
                                            if (!list) {
                                                return ids;
                                            }
                                            // Set before the null test, so that an absent or null
                                            // list counts as an empty set and not as a document to
                                            // refuse.
                                            ids.emplace();
                                            if (!*list) {
                                                return ids;
                                            }
                                            for (const JSONElement element : **list) {
                                                const std::expected<std::string_view, JSONError> text =
                                                    element.string();
                                                const std::optional<UUID> id = text ? UUID::parse(*text) : std::nullopt;
                                                if (!id) {
                                                    // One element that is no UUID refuses the whole
                                                    // document instead of giving a partial set; the
                                                    // backup is tried next, then the empty set. The type
                                                    // is spelled out because the lambda's returns must
                                                    // all agree.
                                                    return std::optional<std::set<UUID>>();
                                                }
                                                ids->insert(*id);
                                            }
                                            return ids;
                                        })
        .value_or(std::set<UUID>());
}

bool LibraryReader::looksLikeDemo(const LibraryMeeting& meeting) {
    // A recording with a removedAt counts as well, and a meeting without recordings gives false.
    return std::any_of(meeting.audio.begin(), meeting.audio.end(),
                       [](const LibraryMeeting::Audio& audio) { return audio.relativePath == demoAudioFileName; });
}

}  // namespace nolt
