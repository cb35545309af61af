/*
 * Moves meetings and their materials between the store and folders the user picks. Export, import
 * and attach share one path: a file panel asks for the place, the copying runs on the worker pool,
 * and the outcome goes back to the store or into an alert. An attached file is first recorded in
 * its meeting and then read for its text by a separate task, whose progress shows in
 * indexingAttachmentIDs. Meetings are looked up by id again after a wait, because they can leave
 * the store in the meantime.
 */
#include "app/pipeline/MeetingFiles.h"

#include "core/text/OutsideText.h"

#include "core/async/Awaitables.h"
#include "core/storage/MeetingArchive.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/Utf8.h"

namespace nolt {

namespace {

// Counted in whole characters as a reader sees them, not in bytes, so the cut never splits an
// accented letter or an emoji.
constexpr std::size_t kTitleCharacters = 50;
constexpr std::size_t kIdentifierCharacters = 8;

// Judges a whole character by its first scalar, so a letter followed by a combining accent still
// counts as a letter. An empty one does not count.
bool isLetterOrNumber(std::string_view character) {
    const Utf8::Scalars scalars = Utf8::scalars(character);
    if (scalars.begin() == scalars.end()) return false;
    const char32_t first = scalars.begin()->value;
    return CharacterProperties::isLetter(first) || CharacterProperties::isNumber(first);
}

}  // namespace

MeetingFiles::MeetingFiles(Services services) : services_(std::move(services)), tasks_(services_.loop) {}

// Builds a folder name from letters, digits and dashes. "Q3 Plan: Berlin!" becomes
// "Q3-Plan--Berlin-" and, once trimmed, "Q3-Plan--Berlin", followed by a dash, the start of the
// meeting's id and ".nolt". Runs of dashes inside the name are kept.
std::string MeetingFiles::bundleFolderName(const Meeting& meeting) {
    std::string name;
    for (std::string_view character : Graphemes::characters(Graphemes::prefix(meeting.title, kTitleCharacters))) {
        name += isLetterOrNumber(character) ? std::string(character) : "-";
    }
    const std::size_t first = name.find_first_not_of('-');
    // An empty title, or one made only of signs, leaves nothing but dashes and gets the name
    // "Meeting". Otherwise the outer dashes go: in "-Plan-" the first kept position is 1 and the
    // last is 4, so 4 - 1 + 1 = 4 characters remain.
    name = first == std::string::npos ? "Meeting" : name.substr(first, name.find_last_not_of('-') - first + 1);
    // The piece of the id keeps apart the folders of meetings that share a title.
    return name + "-" + meeting.id.text().substr(0, kIdentifierCharacters) + ".nolt";
}

Task<void> MeetingFiles::exportBundle(Meeting meeting) {
    // Arguments of awaited calls are named values: g++ 12 destroys a temporary one twice.
    FilePanelRequest panel{.kind = FilePanelRequest::Kind::chooseFolder,
                           .message = "Choose a folder for a portable copy of this meeting, including retained audio.",
                           .acceptLabel = "Export bundle",
                           .purpose = "meetingBundle"};
    const std::optional<std::filesystem::path> folder = co_await services_.panels.choose(std::move(panel));
    // Closing the panel without a choice is no error, so no alert follows.
    if (!folder) co_return;
    // Both paths are worked out before meeting is moved into the job below, and the store is asked
    // here so that the worker does not touch it.
    const std::filesystem::path destination = *folder / bundleFolderName(meeting);
    const std::filesystem::path meetingFolder = services_.store.repository().directory(meeting.id);
    // The job owns its meeting and paths, but holds the file system and the clock by reference, so
    // those services must outlive it.
    auto write = [meeting = std::move(meeting), meetingFolder, destination, &files = services_.files,
                  &clock = services_.clock] {
        return MeetingArchive::exportMeeting(meeting, meetingFolder, destination, std::nullopt,
                                             MeetingArchive::Environment{.files = files, .clock = clock});
    };
    std::expected<void, MeetingArchive::ArchiveError> exported = co_await runOn(services_.workers, std::move(write));
    services_.alert.showAlert(exported ? "Meeting bundle saved: " + destination.string()
                                       : "Could not export meeting bundle: " + exported.error().message());
}

Task<void> MeetingFiles::importBundle() {
    FilePanelRequest panel{.kind = FilePanelRequest::Kind::chooseFolder,
                           .message = "Choose a Nolt meeting bundle folder. Import creates a separate copy.",
                           .acceptLabel = "Import meeting",
                           .purpose = "meetingBundle"};
    const std::optional<std::filesystem::path> bundle = co_await services_.panels.choose(std::move(panel));
    if (!bundle) co_return;
    // The root folder and the device id are read from the store now and copied into the job, which
    // then works without the store.
    auto read = [bundle = *bundle, meetings = services_.store.repository().meetingsRoot(),
                 device = services_.store.deviceID(), &files = services_.files, &clock = services_.clock] {
        return MeetingArchive::importMeeting(bundle, meetings, device,
                                             MeetingArchive::Environment{.files = files, .clock = clock});
    };
    std::expected<Meeting, MeetingArchive::ArchiveError> imported = co_await runOn(services_.workers, std::move(read));
    if (!imported) {
        services_.alert.showAlert("Could not import meeting bundle: " + imported.error().message());
        co_return;
    }
    // The store hears of the meeting only after the import has succeeded, so a failed import adds
    // no entry to it.
    services_.store.insertArchived(std::move(*imported));
}

// Takes the chosen files one after another. A file that fails adds a line to the list and the rest
// still go on; an empty choice runs no loop and shows nothing.
Task<void> MeetingFiles::attachFiles(UUID meetingID) {
    FilePanelRequest panel{.kind = FilePanelRequest::Kind::openFiles,
                           .message =
                               "Choose local meeting materials. Nolt copies them into this meeting and does not "
                               "send them to an AI provider.",
                           .acceptLabel = "Attach",
                           .purpose = "attachment"};
    const std::vector<std::filesystem::path> chosen = co_await services_.panels.chooseFiles(std::move(panel));
    std::string failures;
    for (const std::filesystem::path& file : chosen) {
        using AttachmentError = MeetingAttachmentFile::AttachmentError;
        // Starts out as a failure, so a meeting that is already gone is reported as unavailable
        // without any copying.
        std::expected<MeetingAttachment, AttachmentError> added =
            std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
        // Asked again for each file, since the meeting can be deleted during the panel or an
        // earlier copy.
        if (services_.store.meeting(meetingID)) {
            auto copy = [file, folder = services_.store.repository().directory(meetingID), &files = services_.files,
                         &clock = services_.clock] { return MeetingAttachmentFile::add(file, folder, files, clock); };
            added = co_await runOn(services_.workers, std::move(copy));
        }
        // The meeting may have left the store while the file was copied.
        std::optional<MeetingStore::Change> recorded;
        if (added) {
            recorded = services_.store.modify(
                meetingID, [&](Meeting& meeting) { meeting.attachments.push_back(*added); },
                MeetingStore::SaveTiming::immediate);
        }
        if (recorded) {
            // Comes after the attachment is recorded, because indexing finds its meeting in the
            // store and later writes the text to that entry.
            indexAttachment(*added, meetingID);
            continue;
        }
        // The file was copied but could not be recorded. It has to become an error here, because
        // error() below may be called only when there is no value.
        if (added) added = std::unexpected(AttachmentError::of(AttachmentError::Code::unavailable));
        failures += (failures.empty() ? "" : "\n") + OutsideText::isolated(file.filename().string()) + ": " +
                    added.error().message();
    }
    // One alert for the whole choice, with a line per failed file, instead of one for each.
    if (!failures.empty()) services_.alert.showAlert("Some files could not be attached:\n" + failures);
}

// Starts reading the attachment's text without waiting for it. An unsuitable path, a reading
// already under way, a missing meeting or an unresolved file ends it quietly.
void MeetingFiles::indexAttachment(const MeetingAttachment& attachment, const UUID& meetingID) {
    if (!MeetingAttachmentFile::safeRelativePath(attachment.relativePath)) return;
    if (indexingAttachmentIDs.get().contains(attachment.id)) return;
    const Meeting* meeting = services_.store.meeting(meetingID);
    // Nor is a file read through a link that leads out of the meeting's folder.
    const std::optional<std::filesystem::path> file =
        meeting ? services_.store.repository().attachmentURL(*meeting, attachment) : std::nullopt;
    if (!file) return;
    std::set<UUID> indexing = indexingAttachmentIDs.get();
    // Marked before the task is spawned: if the reading ended first, its erase would find nothing
    // and the mark set afterwards would stay, blocking later readings of this attachment.
    indexing.insert(attachment.id);
    indexingAttachmentIDs.set(std::move(indexing));
    tasks_.spawn(readText(*file, attachment.id, meetingID));
}

// Takes its arguments by value, since the task goes on after indexAttachment has returned and the
// caller's references may be gone.
Task<void> MeetingFiles::readText(std::filesystem::path file, UUID attachmentID, UUID meetingID) {
    MaterialText read = co_await services_.reader.extract(std::move(file));
    // Stored by ids, not through a kept Meeting pointer, which could have become invalid during
    // the reading. It precedes the removal of the mark, so whoever sees the mark gone can already
    // find the result.
    services_.store.setAttachmentExtraction(std::move(read.text), std::move(read.note), attachmentID, meetingID);
    // Fetched anew after the wait: other readings may have started or ended meanwhile, and writing
    // back an older copy would undo their marks.
    std::set<UUID> indexing = indexingAttachmentIDs.get();
    indexing.erase(attachmentID);
    indexingAttachmentIDs.set(std::move(indexing));
}

// Checks in order that the path is acceptable, that something is there and that the system opens
// it, and stops at the first failure so that one alert names the cause.
void MeetingFiles::openAttachment(const MeetingAttachment& attachment, const Meeting& meeting) {
    // The stored path is checked before it is resolved, so an unacceptable one is never turned
    // into a location on disk.
    const std::optional<std::filesystem::path> file =
        MeetingAttachmentFile::safeRelativePath(attachment.relativePath)
            ? services_.store.repository().attachmentURL(meeting, attachment)
            : std::nullopt;
    if (!file) {
        services_.alert.showAlert(std::string(invalidPath));
        return;
    }
    if (!services_.files.linkStatus(*file)) {
        services_.alert.showAlert(std::string(missingFile));
        return;
    }
    if (!services_.opener.openFile(*file)) {
        services_.alert.showAlert("The system could not open this file. Choose an app for " +
                                  OutsideText::isolated(attachment.displayName) + " in your file manager.");
    }
}

}  // namespace nolt
