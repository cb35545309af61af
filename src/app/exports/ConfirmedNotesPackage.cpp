/*
 * Builds a folder holding the notes as Markdown and PDF, a README and one audio clip for each
 * confirmed statement that can be cut. Statements are matched to passages and recordings first; a
 * pool step then checks the target and makes a staging folder, the clips are cut one after
 * another, and a second pool step writes the documents and moves the folder into place. A clip
 * that cannot be cut only adds a warning, while a failure in either pool step fails the export.
 * The README opens with a mark by which a later export recognises the folder as replaceable.
 */
#include "app/exports/ConfirmedNotesPackage.h"

#include <fmt/format.h>

#include <map>

#include "app/exports/ExportAlert.h"
#include "core/async/Awaitables.h"
#include "core/base/UUID.h"
#include "core/notes/EvidenceReview.h"
#include "core/notes/NoteDocument.h"
#include "core/text/TextFolding.h"

namespace nolt::ConfirmedNotesPackage {

namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kReadmeBytes = 1 << 20;

// A confirmed statement waiting for its clip. Losing the recording does not drop the statement: it
// stays in the notes and the counts, and a warning stands in for the clip.
struct Planned {
    EvidenceClaim statement;
    TranscriptSegment passage;
    // None when the recording was removed or its file is gone.
    std::optional<fs::path> recording;
};

// The endings carry the verb as well as the plural: with "statement", " was" and "s were", 1 gives
// "1 statement was" and 0 gives "0 statements were".
std::string counted(std::size_t count, std::string_view word, std::string_view one, std::string_view many) {
    return fmt::format("{} {}{}", count, word, count == 1 ? one : many);
}

// Whether an earlier package stands at `folder` (so it may be replaced); nothing there is not
// one; anything else is refused.
std::expected<bool, std::string> earlierPackage(FileSystem& files, const fs::path& folder) {
    // The name itself is examined, so a symbolic link to an earlier package is not a directory
    // here and is refused.
    const std::expected<FileStatus, FileError> status = files.linkStatus(folder);
    if (!status) {
        if (status.error().notFound()) return false;
        return std::unexpected(status.error().message());
    }
    if (status->isDirectory()) {
        // A README that is missing, cannot be read or starts differently falls through to the
        // refusal, so a folder is replaced only on positive proof.
        const std::expected<std::string, FileError> text = files.readFile(folder / "README.txt", kReadmeBytes);
        if (text && text->starts_with(mark)) return true;
    }
    return std::unexpected(folderInUse(folder.filename().string()));
}

// Turns a file error into its message, so that file steps and the PDF writer fail with the same
// type.
std::expected<void, std::string> checked(std::expected<void, FileError> done) {
    if (!done) return std::unexpected(done.error().message());
    return {};
}

}  // namespace

std::string folderInUse(std::string_view name) {
    return ExportAlert::quoted(name) +
           " already exists and was not made by Nolt, so it was left alone. Choose another name.";
}

// With number 3, a statement folded to "ship, by friday" gives "03-ship-by-friday.m4a". The number
// keeps names apart when two statements yield the same words.
std::string clipName(std::size_t number, std::string_view statement) {
    std::string slug;
    bool pending = false;
    // Every byte of a character past ASCII is above 127, so it separates as the character does.
    for (const char c : TextFolding::key(statement)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            // A separator is only remembered until the next letter or digit, so runs of them
            // collapse into one hyphen and none stands at the start or end.
            if (pending && !slug.empty()) slug += '-';
            pending = false;
            slug += c;
        } else {
            pending = true;
        }
        // Tested after each character, so the slug stops at 40 bytes, or 41 when the last step
        // added a hyphen and a character.
        if (slug.size() > 39) break;
    }
    return fmt::format("{:02d}-{}.m4a", number, slug.empty() ? "statement" : slug);
}

std::string readme(std::string_view title, std::string_view dateText, const Result& counts,
                   std::string_view appVersion) {
    // The mark must stay the first line: earlierPackage() looks for it at the very start, and a
    // package without it there could not be replaced by a later export.
    const std::vector<std::string> lines{
        std::string(mark),
        "",
        fmt::format("Meeting: {}", title),
        fmt::format("Date: {}", dateText),
        "",
        "What is in this folder",
        "- notes.md   The confirmed statements as Markdown, with the passage each was checked against.",
        "- notes.pdf  The same, as a PDF.",
        "- clips/     One audio clip (.m4a) for each confirmed statement, named NN-<statement>, with two seconds of "
        "context on each side of the passage. " +
            counted(counts.clipCount, "clip", "", "s") + ".",
        "- README.txt This file.",
        "",
        "How to read it",
        "A statement under \"Confirmed\" was checked by a person in Nolt: they played the passage at the time shown and "
        "confirmed that it supports the statement. " +
            counted(counts.confirmedCount, "statement", " was", "s were") + " confirmed.",
        "A statement under \"Not verified\" was written by Nolt's AI and nobody has checked it against the recording. "
        "Treat it as a suggestion. It has no clip. " +
            counted(counts.unverifiedCount, "statement", " is", "s are") + " not verified.",
        "",
        fmt::format(
            "Exported by Nolt {}. Recordings stay on the computer that made them; only these clips were copied.",
            appVersion),
    };
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    return text;
}

// The meeting, options and paths are taken by value and live in the coroutine frame. The pool
// lambdas may therefore refer to them, as each is awaited before the coroutine goes on.
Task<std::expected<Result, std::string>> exportPackage(Meeting meeting, AudioFile audioFile,
                                                       MeetingExport::Options options, fs::path folder,
                                                       Environment environment) {
    const std::map<std::string, TranscriptSegment> confirming = MeetingExport::confirmedSegments(meeting);
    const std::vector<EvidenceClaim> statements = EvidenceReview::claims(meeting.enhancedNotes);
    std::vector<Planned> confirmed;
    for (const EvidenceClaim& statement : statements) {
        const auto found = confirming.find(statement.key);
        // A flagged statement counts as not verified even when a confirmed passage is on record
        // for it.
        if (found == confirming.end() || NoteDocument::isFlagged(statement)) continue;
        Planned planned{statement, found->second, std::nullopt};
        for (const AudioArtifact& recording : meeting.audio) {
            // A removed recording is passed over, which leaves the path empty and leads to a
            // warning later.
            if (recording.id == planned.passage.audioArtifactID && !recording.isRemoved()) {
                planned.recording = audioFile(recording);
                break;
            }
        }
        confirmed.push_back(std::move(planned));
    }
    // Five statements of which three are confirmed give counts of 3 and 2. The clip count stays at
    // zero until the cutting is done.
    Result result{
        .folder = folder, .confirmedCount = confirmed.size(), .unverifiedCount = statements.size() - confirmed.size()};
    FileSystem& files = environment.files;
    // The staging folder is a sibling of the target, so the final rename stays within one parent
    // folder.
    const fs::path staging = folder.parent_path() / (".nolt-package-" + UUID::random().text());
    const fs::path clipFolder = staging / "clips";

    std::expected<void, std::string> outcome =
        co_await runOn(environment.workers, [&]() -> std::expected<void, std::string> {
            // Checked before anything is created, so a name already used by something else is
            // refused without leaving traces or spending time on audio.
            if (std::expected<bool, std::string> earlier = earlierPackage(files, folder); !earlier) {
                return std::unexpected(std::move(earlier.error()));
            }
            if (auto made = checked(files.createFolderDurably(folder.parent_path(), FileModes::documentFolder)); !made)
                return made;
            if (auto made = checked(files.createFolder(staging, FileModes::documentFolder)); !made) return made;
            // Without confirmed statements no clips folder is made, and the loop that would write
            // into it does not run.
            if (!confirmed.empty()) {
                if (auto made = checked(files.createFolder(clipFolder, FileModes::documentFolder)); !made) return made;
            }
            for (Planned& planned : confirmed) {
                if (!planned.recording) continue;
                const std::expected<FileStatus, FileError> status = files.status(*planned.recording);
                // A path alone does not prove the file is there; dropping it here gives the plain
                // warning about a missing recording instead of a file error from the cutter.
                if (!status || !status->isRegular()) planned.recording.reset();
            }
            return {};
        });

    // Maps a statement's key to its clip's path relative to the package, so the references hold
    // wherever the folder is moved.
    std::map<std::string, std::string> clips;
    // Nothing is cut when the preparation failed. Numbers follow the confirmed statements, not the
    // clips made, so a second statement without a clip leaves 01 and 03.
    for (std::size_t i = 0; outcome && i < confirmed.size(); ++i) {
        const Planned& planned = confirmed[i];
        const std::string name = clipName(i + 1, planned.statement.text);
        const std::string unclipped = "No clip for " + ExportAlert::quoted(planned.statement.text) + ": ";
        if (!planned.recording) {
            result.warnings.push_back(unclipped + "the recording is no longer on this computer.");
            continue;
        }
        const fs::path destination = clipFolder / name;
        const std::expected<void, std::string> cut = co_await environment.clips.exportClip(
            *planned.recording, planned.passage.startSeconds, planned.passage.endSeconds, clipPadding, destination);
        // Only clips that were really made are recorded, so the notes are not given a path to a
        // missing one.
        if (cut) {
            clips.emplace(planned.statement.key, "clips/" + name);
        } else {
            result.warnings.push_back(unclipped + cut.error());
        }
    }
    // Must be set before the README is composed, as its text states the number of clips.
    result.clipCount = clips.size();

    if (outcome) {
        // All documents are written to staging before the earlier package is touched, so a failed
        // write or PDF leaves that package where it was.
        outcome = co_await runOn(environment.workers, [&]() -> std::expected<void, std::string> {
            const MeetingExportDocument document =
                MeetingExport::confirmedNotes(meeting, options, clips, &MeetingFileExport::speakers);
            if (auto written = checked(
                    files.replaceAtomically(staging / "notes.md", document.markdown(), FileModes::documentFile));
                !written) {
                return written;
            }
            if (auto written =
                    environment.pdf.writePDF(document, staging / "notes.pdf", environment.pageSize, options.dateText);
                !written) {
                return written;
            }
            const std::string text = readme(meeting.title, options.dateText, result, environment.appVersion);
            if (auto written = checked(files.replaceAtomically(staging / "README.txt", text, FileModes::documentFile));
                !written)
                return written;
            // Looked at again: the folder may have changed while the clips were cut.
            std::expected<bool, std::string> earlier = earlierPackage(files, folder);
            if (!earlier) return std::unexpected(std::move(earlier.error()));
            // The earlier package has to leave first, since the rename below refuses an occupied
            // name. If it cannot go to the Trash, the export stops with it still in place.
            if (*earlier) {
                if (std::expected<fs::path, FileError> trashed = environment.trash.moveToTrash(folder); !trashed) {
                    return std::unexpected("The earlier package could not be moved to the Trash: " +
                                           trashed.error().message());
                }
            }
            // Something may still take the name between the check and this step; the rename then
            // fails instead of overwriting it, and the person is told the name is in use.
            if (std::expected<void, FileError> moved = files.renameNoReplace(staging, folder); !moved) {
                if (moved.error().alreadyExists()) return std::unexpected(folderInUse(folder.filename().string()));
                return std::unexpected(moved.error().message());
            }
            return {};
        });
    }
    // The staging folder is this export's own; after the rename nothing is left of it.
    co_await runOn(environment.workers, [&] { (void)files.removeTree(staging); });
    // The outcome is examined only after the clean-up, so the staging folder is removed on failure
    // as well.
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    co_return result;
}

}  // namespace nolt::ConfirmedNotesPackage
