/*
 * Builds each text by joining fixed phrases with values from the manifest, progress, result or
 * error it is given. The small helpers above the public functions format sizes, folder names and
 * times, so one value reads alike in every alert. Nothing is stored between calls; the home folder
 * and the time zone are looked up when a text needs them. confirmRestore and restoreFailure both
 * rely on the " (before restore" folder suffix, so its wording must stay the same in both.
 */
#include "app/store/LibraryBackupTexts.h"

#include "core/files/HomeFolder.h"
#include "core/text/DateFormatter.h"
#include "core/text/TimeZone.h"
#include "core/text/CountText.h"
#include "core/text/ByteCountText.h"

namespace nolt::LibraryBackupTexts {
namespace {

// Curly quotes around folder names. They are plain character pointers, which cannot be added to a
// literal, so a std::string has to come earlier in each concatenation.
constexpr const char* open = "\u201C";
constexpr const char* close = "\u201D";

std::string bytes(std::int64_t count) { return ByteCountText::file(count); }

// Empty for a path that ends in a separator, which is why confirmRestore removes one first.
std::string folderName(const Path& path) { return path.filename().string(); }

std::string formatted(Timestamp time, std::string_view locale, DateFormatter::Use use) {
    return DateFormatter::forUse(use, locale, TimeZone::current()).format(time);
}

}  // namespace

std::string meetings(std::int64_t count) { return std::to_string(count) + (count == 1 ? " meeting" : " meetings"); }

std::string shortened(const Path& path) {
    const std::string home = homeFolder().lexically_normal().string();
    const std::string text = path.lexically_normal().string();
    // The size check keeps an empty home or "/" from matching. The added "/" stops a sibling from
    // matching: with home "/home/ann", "/home/ann/Backups" becomes "~/Backups" but "/home/anna"
    // stays whole.
    if (home.size() > 1 && (text == home || text.starts_with(home + "/"))) return "~" + text.substr(home.size());
    return text;
}

std::string detail(const LibraryBackupProgress& progress) {
    // Every phase other than copying reads as "Verifying".
    const char* phase = progress.phase == LibraryBackupProgress::Phase::copying ? "Copying" : "Verifying";
    return std::string(phase) + " " + std::to_string(progress.completedFiles) + " of " +
           CountText::counted(progress.totalFiles, "file") + " · " + bytes(progress.completedBytes) + " of " +
           bytes(progress.totalBytes);
}

Alert confirmRestore(const LibraryBackupManifest& manifest, std::int64_t currentCount, const Path& root,
                     std::string_view locale) {
    std::string maker = "Nolt";
    // The build is shown only beside a version: "Nolt 2.1 (40)" with both, "Nolt 2.1" without a
    // build, plain "Nolt" without a version even if a build is present.
    if (manifest.appVersion) {
        maker += " " + *manifest.appVersion;
        if (manifest.appBuild) maker += " (" + *manifest.appBuild + ")";
    }
    const Path library = root.lexically_normal();
    // A root written "/data/Library/" has an empty last component after normalizing; its parent
    // path is "/data/Library", which gives the message both a folder name and a containing folder.
    const Path libraryFolder = library.has_filename() ? library : library.parent_path();
    std::string message = "It holds " + meetings(manifest.meetingCount) + " (" + bytes(manifest.totalBytes) +
                          "), made by " + maker + ".\n\nYour current library (" + meetings(currentCount) +
                          ") is not deleted: Nolt moves it to " + open + folderName(libraryFolder) +
                          " (before restore …)" + close + " in " + shortened(libraryFolder.parent_path()) +
                          ", then puts the backup in its place. Nolt checks every file first and changes nothing if "
                          "the backup is damaged.\n\nAPI keys stay in your keyring and are not affected. Nolt "
                          "restarts when it's done.";
    return {
        "Restore the backup from " + formatted(manifest.createdAt, locale, DateFormatter::Use::headingDayAndTime) + "?",
        std::move(message)};
}

Alert backupDone(const LibraryBackupManifest& manifest, const Path& destination) {
    return {"Backup complete",
            "Backed up " + meetings(manifest.meetingCount) + " (" + bytes(manifest.totalBytes) + ", " +
                std::to_string(manifest.files.size()) + " files) to " + open + folderName(destination) + close +
                ". Nolt re-read every file and checked it against its SHA-256 checksum.\n\n" + keysNote +
                " Keep the backup on another drive or cloud folder to protect against losing this computer."};
}

Alert restoreDone(const LibraryBackup::RestoreResult& result) {
    return {"Restored " + meetings(result.manifest.meetingCount),
            std::string("Your previous library is kept at ") + open + folderName(result.safetyCopy) + close + " in " +
                shortened(result.safetyCopy.parent_path()) +
                ". Delete it yourself once you're sure you don't need it.\n\nNolt will restart to finish loading the "
                "restored library."};
}

RestoreFailure restoreFailure(const LibraryBackupError& error) {
    // Only an incomplete rollback leaves the library altered, so every other kind may promise that
    // it was not changed and carries no previous library.
    if (error.kind != LibraryBackupError::Kind::rollbackIncomplete) {
        return {"Restore failed", error.description() + "\n\nYour current library was not changed.", std::nullopt};
    }
    const Path previous = error.previousLibrary;
    const std::string name = folderName(previous);
    // Recovers the library's own name from the kept folder's: "Library (before restore 2)" gives
    // "Library". Without the suffix, find returns npos and substr keeps the whole name.
    const std::string libraryName = name.substr(0, name.find(" (before restore"));
    return {"Restore failed partway",
            error.message +
                "\n\nNolt couldn't put all of your previous library back. Nothing was deleted: what's "
                "missing from your library is in " +
                open + name + close + " in " + shortened(previous.parent_path()) +
                ".\n\nQuit Nolt, then move the items in that folder back into " + open + libraryName + close +
                ", or restore a backup again.",
            previous};
}

std::string lastBackup(std::optional<Timestamp> lastBackupAt, std::string_view locale) {
    if (!lastBackupAt) return "Never";
    return formatted(*lastBackupAt, locale, DateFormatter::Use::dayAndTime);
}

std::string backupSuggestion(std::int64_t meetingCount) {
    return "You have " + std::to_string(meetingCount) +
           " meetings and no backup yet. A backup copies them to a folder or drive you choose.";
}

}  // namespace nolt::LibraryBackupTexts
