// Loading the library with MeetingRepository: every meeting with deletions finished and
// device-local states applied, and the folder list.
#include "core/storage/MeetingRepository.h"

#include "core/json/JSONDocument.h"
#include "core/storage/MeetingFolderLinks.h"
#include "core/storage/MeetingTombstone.h"
#include "core/storage/StorageNotices.h"
#include "core/text/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <limits>
#include <set>
#include <thread>

namespace nolt {

namespace {

constexpr std::string_view kMeetingDocumentName = "meeting.json";
constexpr std::size_t kMeetingsPerReader = 250;

// The meeting of a folder of the usual kind: a real folder with no tombstone, no backup that is
// a link, and a "meeting.json" that is a regular file and decodes. The folder is opened once,
// without following a link, and listed through its descriptor, which tells whether it holds a
// tombstone or a backup at all; each name is then opened through it with links refused, so the
// kernel walks one name per look instead of the whole path, and a link met fails its open.
// `listed` gets the folder's names (hidden ones included) with the meeting, and `kept` the open
// folder. Nothing for any
// other folder: the caller reads that one with every check and fallback. A "meeting.json" of
// `laterFrom` bytes or more is not read: `later` is set instead.
std::optional<Meeting> usualMeeting(FileSystem& files, const std::filesystem::path& folder, std::uint64_t laterFrom,
                                    bool& later, std::optional<std::vector<std::string>>& listed,
                                    std::optional<OpenFolder>& kept,
                                    std::optional<LibraryReader::Fingerprint>& fingerprint) {
    std::expected<OpenFolder, FileError> opened = files.openFolder(folder);
    if (!opened) {
        return std::nullopt;
    }
    std::expected<std::vector<std::string>, FileError> names = files.listFolderIn(*opened, HiddenEntries::include);
    if (!names || std::ranges::binary_search(*names, std::string_view("tombstone.json"))) {
        return std::nullopt;
    }
    if (std::ranges::binary_search(*names, std::string_view("meeting.backup.json")) &&
        !files.openForReadingIn(*opened, "meeting.backup.json")) {
        return std::nullopt;
    }
    std::expected<std::unique_ptr<ReadableFile>, FileError> file =
        files.openForReadingIn(*opened, std::string(kMeetingDocumentName));
    if (!file) {
        return std::nullopt;
    }
    if ((*file)->status().size >= laterFrom) {
        later = true;
        return std::nullopt;
    }
    std::expected<std::string, FileError> bytes = FileSystem::readWhole(**file, DocumentCoding::maximumDocumentBytes);
    if (!bytes) {
        return std::nullopt;
    }
    std::optional<Meeting> meeting = DocumentCoding::decodedTaking<Meeting>(std::move(*bytes)).record;
    if (meeting) {
        listed = std::move(*names);
        kept = std::move(*opened);
        // A change while it was read moves the file's time past the one it was opened with.
        fingerprint = LibraryReader::fingerprint((*file)->status());
    }
    return meeting;
}

// The names in `folder`: none when it is missing, nothing when it cannot be listed.
std::optional<std::set<std::string, std::less<>>> namesIn(FileSystem& files, const std::filesystem::path& folder) {
    std::expected<std::vector<std::string>, FileError> names = files.listFolder(folder, HiddenEntries::skip);
    if (!names) {
        if (names.error().reason == FileErrorReason::system && names.error().errorNumber == ENOENT) {
            return std::set<std::string, std::less<>>();
        }
        return std::nullopt;
    }
    return std::set<std::string, std::less<>>(std::make_move_iterator(names->begin()),
                                              std::make_move_iterator(names->end()));
}

}  // namespace

MeetingRepository::Library MeetingRepository::loadMeetingsIn(std::span<const std::string> names, std::stop_token stop,
                                                             const EachMeeting& each) const {
    Library library;
    loadRun(names, stop, each, std::numeric_limits<std::uint64_t>::max(), library);
    return library;
}

MeetingRepository::Library MeetingRepository::loadMeetings(std::stop_token stop, unsigned readers,
                                                           const EachMeeting& each, std::uint64_t laterFrom) const {
    Library library;
    const std::expected<std::vector<std::string>, FileError> names =
        files_->listFolder(meetingsRoot(), HiddenEntries::skip);
    if (!names) {
        return library;
    }
    // A thread pays for itself only with a few hundred meetings to read.
    const std::size_t runs = std::clamp<std::size_t>(names->size() / kMeetingsPerReader, 1, std::max(readers, 1u));
    if (runs == 1) {
        loadRun(*names, stop, each, laterFrom, library);
        return library;
    }
    std::vector<Library> parts(runs);
    const std::span<const std::string> all(*names);
    const auto run = [&](std::size_t index) {
        const std::size_t begin = all.size() * index / runs;
        return all.subspan(begin, all.size() * (index + 1) / runs - begin);
    };
    {
        std::vector<std::jthread> others;
        for (std::size_t index = 1; index < runs; ++index) {
            others.emplace_back([&, index] { loadRun(run(index), stop, each, laterFrom, parts[index]); });
        }
        loadRun(run(0), stop, each, laterFrom, parts[0]);
    }
    library.meetings.reserve(names->size());
    for (Library& part : parts) {
        std::ranges::move(part.meetings, std::back_inserter(library.meetings));
        library.localStates.merge(part.localStates);
        library.deletedMeetingIDs.merge(part.deletedMeetingIDs);
        std::ranges::move(part.notices, std::back_inserter(library.notices));
        std::ranges::move(part.foldersWithoutMeeting, std::back_inserter(library.foldersWithoutMeeting));
        library.fingerprints.merge(part.fingerprints);
        std::ranges::move(part.later, std::back_inserter(library.later));
    }
    return library;
}

void MeetingRepository::loadRun(std::span<const std::string> names, const std::stop_token& stop,
                                const EachMeeting& each, std::uint64_t laterFrom, Library& library) const {
    library.meetings.reserve(names.size());
    // One meeting is read at a time: each reuses the last one's parsed form.
    const JSONDocument::ReusedBuffers reused;
    // Listed once, so that a meeting without a state file (nearly every one) costs no look for
    // it; when the folder cannot be listed, each state file is tried.
    const std::optional<std::set<std::string, std::less<>>> states =
        namesIn(*files_, localStateURL(UUID()).parent_path());
    for (const std::string& name : names) {
        if (stop.stop_requested()) {
            break;
        }
        const Path folder = meetingsRoot() / name;
        std::optional<std::vector<std::string>> listed;
        std::optional<OpenFolder> opened;
        std::optional<LibraryReader::Fingerprint> fingerprint;
        bool later = false;
        std::optional<Meeting> meeting = usualMeeting(*files_, folder, laterFrom, later, listed, opened, fingerprint);
        if (later) {
            library.later.push_back(name);
            continue;
        }
        if (!meeting) {
            // Before the tombstone: emptying a deleted folder must never reach through a link.
            if (MeetingFolderLinks::refused(*files_, root_, folder)) {
                library.notices.push_back(StorageNotices::aboutMeeting(
                    "", "meetings/" + name, StorageNotices::unreadable(kMeetingDocumentName)));
                continue;
            }
            if (finishDeletion(folder, library)) {
                continue;
            }
            const Path file = folder / kMeetingDocumentName;
            Decoded<Meeting> read = decode<Meeting>(file);
            if (!read.value) {
                if (std::optional<Meeting> replaced = readWithReplacements(file)) {
                    read = {.value = std::move(replaced),
                            .notice = StorageNotices::replacedCharacters(file.filename().string())};
                }
            }
            if (read.notice) {
                library.notices.push_back(StorageNotices::aboutMeeting(
                    read.value ? std::string_view(read.value->title) : "", "meetings/" + name, *read.notice));
            }
            if (!read.value) {
                if (!read.notice) {
                    library.foldersWithoutMeeting.push_back(name);
                }
                continue;
            }
            meeting = std::move(read.value);
        }
        if (!states || states->contains(meeting->id.text() + ".json")) {
            applyLocalState(*meeting, library);
        }
        if (each) each(*meeting, folderOf(*meeting, name, std::move(listed), std::move(opened)));
        if (fingerprint) library.fingerprints.insert_or_assign(meeting->id, *fingerprint);
        // A meeting is a few kilobytes of fields: moved once, here beside the reading.
        library.meetings.push_back(std::make_shared<Meeting>(std::move(*meeting)));
    }
}

MeetingRepository::MeetingFolder MeetingRepository::folderOf(const Meeting& meeting, const std::string& name,
                                                             std::optional<std::vector<std::string>> listed,
                                                             std::optional<OpenFolder> opened) const {
    // A folder of the identifier's own name is the meeting's directory(); one of another name
    // (another letter case, a copy) is looked up as every later lookup finds the meeting.
    if (listed && name == meeting.id.text()) {
        return MeetingFolder{.path = meetingsRoot() / name, .names = std::move(*listed), .opened = std::move(opened)};
    }
    Path path = directory(meeting.id);
    std::vector<std::string> names =
        files_->listFolder(path, HiddenEntries::include).value_or(std::vector<std::string>());
    return MeetingFolder{.path = std::move(path), .names = std::move(names)};
}

std::optional<Meeting> MeetingRepository::readWithReplacements(const Path& file) const {
    const std::expected<std::string, FileError> bytes = files_->readFile(file, DocumentCoding::maximumDocumentBytes);
    if (!bytes || Utf8::isValid(*bytes)) {
        return std::nullopt;
    }
    return DocumentCoding::decodedTaking<Meeting>(Utf8::repaired(*bytes)).record;
}

bool MeetingRepository::finishDeletion(const Path& folder, Library& library) const {
    const std::expected<std::string, FileError> bytes =
        files_->readFile(folder / "tombstone.json", DocumentCoding::maximumDocumentBytes);
    if (!bytes) {
        return false;
    }
    const std::optional<MeetingTombstone> tombstone = DocumentCoding::decoded<MeetingTombstone>(*bytes);
    if (!tombstone) {
        return false;
    }
    // The tombstone's own identifier counts, not the folder's name: it may come from a deletion
    // on another machine.
    library.deletedMeetingIDs.insert(tombstone->meetingID);
    if (isOpenForWriting()) {
        (void)emptyDeletedFolder(folder);
        (void)files_->removeFile(localStateURL(tombstone->meetingID));
    }
    return true;
}

void MeetingRepository::applyLocalState(Meeting& meeting, Library& library) const {
    const std::expected<std::string, FileError> bytes =
        files_->readFile(localStateURL(meeting.id), DocumentCoding::maximumDocumentBytes);
    if (!bytes) {
        return;
    }
    std::optional<MeetingLocalState> local = DocumentCoding::decoded<MeetingLocalState>(*bytes);
    if (!local) {
        return;
    }
    meeting.state = local->state;
    meeting.error = local->error;
    library.localStates.insert_or_assign(meeting.id, std::move(*local));
}

MeetingRepository::LoadedFolders MeetingRepository::loadFolders() const {
    Decoded<FolderDirectory> read = decode<FolderDirectory>(foldersURL());
    return LoadedFolders{.value = std::move(read.value).value_or(FolderDirectory()), .notice = std::move(read.notice)};
}

std::expected<MeetingRepository::DocumentSaved, StorageError> MeetingRepository::writeFolders(
    const FolderDirectory& directory) const {
    if (std::expected<void, StorageError> writable = ensureWritable(); !writable) {
        return std::unexpected(std::move(writable.error()));
    }
    if (std::expected<void, FileError> created = files_->createFolderDurably(root_); !created) {
        return std::unexpected(StorageError::file(created.error()));
    }
    const std::expected<std::string, StorageError> bytes = DocumentCoding::encoded(directory);
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    return writeWithBackup<FolderDirectory>(*bytes, foldersURL());
}

}  // namespace nolt
