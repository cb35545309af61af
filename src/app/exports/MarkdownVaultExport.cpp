/*
 * Turns meetings into Markdown notes, each with an optional companion folder of copied recordings
 * and attachments. Both public exports run through exportTogether, which stages one meeting after
 * another under temporary names and publishes the lot at the end. For each meeting, a note name is
 * chosen first, then the copies are placed, and the text is rendered last because it needs the
 * copies' names. The Batch carries what was staged from one meeting to the next, so they must be
 * staged in sequence. An id and a content hash in each note's front matter let a later export tell
 * its own untouched note from an edited or foreign file.
 */
#include "app/exports/MarkdownVaultExport.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "app/exports/MarkdownNoteRenderer.h"
#include "app/exports/StagedFiles.h"
#include "core/base/SHA256.h"
#include "core/files/SafePath.h"
#include "core/storage/MeetingAttachmentFile.h"
#include "core/text/CaseMapping.h"
#include "core/text/CharacterProperties.h"
#include "core/text/Graphemes.h"
#include "core/text/OutsideText.h"
#include "core/text/Utf8.h"
#include "core/text/Whitespace.h"

namespace nolt::MarkdownVaultExport {

namespace {

namespace fs = std::filesystem;

// Upper bound on the names tried for one note: the plain base, then " (2)" up to " (10000)".
constexpr int kCandidates = 10'000;
// Read limit for a note already in the folder: 64 << 20 is 67,108,864 bytes.
constexpr std::uint64_t kMaxNoteBytes = 64ull << 20;
// stageMeeting writes this prefix and ownership looks for it, so changing it makes the notes
// already exported count as edited.
constexpr std::string_view kHashPrefix = "nolt_content_hash: sha256:";

// Returns a view into the caller's text, valid only as long as that text. Text made up solely of
// the given characters gives an empty view.
std::string_view trimmedOf(std::string_view text, std::string_view characters) {
    const std::size_t first = text.find_first_not_of(characters);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would match at every position without end.
std::string replacedAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// "<stem> (n).<extension>", split as a file path splits them.
std::string numbered(std::string_view name, int n) {
    // Only the last extension is split off: "talk.m4a" with 2 gives "talk (2).m4a", "a.tar.gz"
    // gives "a.tar (2).gz", and "clip" gives "clip (2)".
    const fs::path path{std::string(name)};
    const std::string extension = path.extension().string();
    if (extension.empty() || extension == name) return fmt::format("{} ({})", name, n);
    return fmt::format("{} ({}){}", path.stem().string(), n, extension);
}

MarkdownExportError fileFailure(const FileError& error) { return MarkdownExportError{error.message()}; }

// The name picked for a note. `stem` is the file name without ".md" and also names the companion
// folder; `existing` means the file is this meeting's own untouched note and may be replaced;
// `edited` is the first of its notes found changed by hand, which stays as it is.
struct ChosenNote {
    fs::path file;
    std::string stem;
    bool existing = false;
    std::optional<fs::path> edited;
};

// One export's meetings, staged together and named together.
struct Batch {
    explicit Batch(FileSystem& files) : files(files), staged(files) {}

    // What a note's name holds for the meetings staged after it: the staged text, else the file's.
    std::optional<std::string> noteText(const fs::path& note) {
        // Staged text comes first because it is not yet on disk under this name; without it, two
        // meetings with the same day and title would pick the same file.
        if (const auto found = notes.find(note); found != notes.end()) return found->second;
        if (!files.exists(note)) return std::nullopt;
        // A file that exists but can't be read, or is over the limit, becomes empty text rather
        // than nullopt. Ownership then sees a foreign file, so its name counts as taken and it is
        // not overwritten.
        return files.readFile(note, kMaxNoteBytes).value_or("");
    }

    // Held by reference, so the file system must outlive the batch.
    FileSystem& files;
    StagedFiles staged;
    // Full text of each note staged so far, by final path. stageNote adds an entry only after its
    // file has been closed and handed to the staging.
    std::map<fs::path, std::string> notes;
};

// Walks the numbered names until one is this meeting's untouched note or is free. If "X.md"
// belongs to another meeting and "X (2).md" is this meeting's edited note, the result is "X
// (3).md", when free, with `edited` set to "X (2).md".
std::expected<ChosenNote, MarkdownExportError> chooseNote(const Meeting& meeting, const fs::path& folder,
                                                          const std::string& base, Batch& batch) {
    std::optional<fs::path> edited;
    for (int n = 1; n <= kCandidates; ++n) {
        const std::string stem = n == 1 ? base : fmt::format("{} ({})", base, n);
        const fs::path note = folder / (stem + ".md");
        if (const std::optional<std::string> text = batch.noteText(note)) {
            const Ownership owner = ownership(*text);
            // Another meeting's note or a file without a valid id keeps its name, whatever it
            // holds.
            if (!owner.isNolt || owner.id != meeting.id) continue;
            if (owner.intact) return ChosenNote{note, stem, true, edited};
            // The search goes on past an edited note, since an untouched one may exist under a
            // higher number from an earlier export. Only the first edited note is reported.
            if (!edited) edited = note;
            continue;
        }
        // A free note name is still refused when something already bears the companion folder's
        // name, so new copies don't mix with content that belongs to something else. An existing
        // note returned above skips this test, because that folder is its own.
        if (batch.files.exists(folder / stem)) continue;
        return ChosenNote{note, stem, false, edited};
    }
    return std::unexpected(MarkdownExportError{std::string(MarkdownExportError::noFreeName)});
}

// Supplies both the day in the file name and the order in exportAll, so the two agree on which
// time a meeting has.
Timestamp sortTime(const Meeting& meeting) { return meeting.startedAt.value_or(meeting.createdAt); }

}  // namespace

std::string sha256(std::string_view text) { return SHA256::hexDigest(text); }

// Reads who a note belongs to and whether it is unchanged. No front matter, or no valid id in it,
// gives a default Ownership, which chooseNote treats as foreign. With a valid id but a missing or
// wrong hash, the note is the meeting's own but not intact.
Ownership ownership(std::string_view text) {
    if (!text.starts_with("---\n")) return {};
    // Starts at index 3, the newline ending the opening fence, so an empty block "---\n---\n" is
    // found with close at 3. The length below would then wrap around, hence the test for 4.
    const std::size_t close = text.find("\n---\n", 3);
    if (close == std::string_view::npos) return {};
    const std::string_view front = close >= 4 ? text.substr(4, close - 4) : std::string_view();
    std::optional<UUID> id;
    std::optional<std::string_view> hashLine;
    // The bound is <= so that an empty block or a trailing empty line is still visited. The last
    // line has no newline, so its end is clamped to the size, and the next step moves past the
    // bound.
    for (std::size_t at = 0; at <= front.size();) {
        const std::size_t end = std::min(front.find('\n', at), front.size());
        const std::string_view line = front.substr(at, end - at);
        if (!id && line.starts_with("nolt_id: ")) {
            id = UUID::parse(line.substr(9));
            // The first id line decides: if it doesn't parse, the file is foreign even when a
            // valid id line follows.
            if (!id) return {};
        }
        if (!hashLine && line.starts_with(kHashPrefix)) hashLine = line;
        at = end + 1;
    }
    if (!id) return {};
    Ownership owner{.isNolt = true, .id = *id, .intact = false};
    if (!hashLine) return owner;
    const std::string needle = "\n" + std::string(*hashLine);
    // The needle carries the newline before the hash line, matching how stageMeeting inserts it.
    // The search stops at the end of the closing fence, 5 characters from close, so a similar line
    // in the body can't be taken out instead.
    const std::size_t found = text.substr(0, close + 5).find(needle, 4);
    if (found == std::string_view::npos) return owner;
    std::string rest(text);
    rest.erase(found, needle.size());
    // Removing the hash line gives back exactly the text stageMeeting hashed: fences, remaining
    // front matter and body. A change to any of these makes the hashes differ, and the note counts
    // as edited.
    owner.intact = *hashLine == std::string(kHashPrefix) + sha256(rest);
    return owner;
}

// The day depends on the zone passed in: a meeting near midnight can fall on different days in two
// zones, and so get a different note name.
std::string day(Timestamp time, const TimeZone& timeZone) {
    const CivilTime civil = timeZone.civilTime(time);
    return fmt::format("{:04d}-{:02d}-{:02d}", civil.year, civil.month, civil.day);
}

// chooseNote searches only this name and its numbered forms, so a meeting given a new title gets a
// new note beside the one under its old title.
std::string baseName(const Meeting& meeting, const TimeZone& timeZone) {
    return day(sortTime(meeting), timeZone) + " " + sanitizedTitle(meeting.title);
}

// Makes a title usable as a file name, never empty. For example, "Q3: plan/review?" becomes "Q3 -
// plan-review".
std::string sanitizedTitle(std::string_view text) {
    // Must run before the loop below, which would turn the colon into a bare hyphen and give "Q3-
    // plan".
    const std::string spaced = replacedAll(std::string(text), ": ", " - ");
    std::string mapped;
    for (const Utf8::Scalar scalar : Utf8::scalars(spaced)) {
        const char32_t c = scalar.value;
        if (c == U'/' || c == U'\\' || c == U':' || c == U'|') {
            mapped += '-';
        } else if (std::u32string_view(U"*?\"<>#^[]").find(c) != std::u32string_view::npos) {
            continue;
        } else if (CharacterProperties::isControlOrFormat(c) || Whitespace::contains(Whitespace::Set::whiteSpace, c)) {
            mapped += ' ';
        } else {
            mapped.append(spaced, scalar.offset, scalar.length);
        }
    }
    // Rejoining the pieces with single spaces closes the gaps left by dropped characters and by
    // controls turned into spaces.
    std::string joined;
    for (const std::string_view piece : Whitespace::split(mapped, Whitespace::Set::horizontal)) {
        if (piece.empty()) continue;
        if (!joined.empty()) joined += ' ';
        joined += piece;
    }
    // Trimming leading dots keeps the result from being a hidden name or "..".
    std::string result(trimmedOf(joined, " \t."));
    result = std::string(Graphemes::prefix(result, 100));
    // The limit of 100 is in characters, this one in bytes. A hundred three-byte characters take
    // 300 bytes, so the loop drops whole characters until 50 remain, and no character is cut in
    // half.
    while (result.size() > 150) {
        const std::vector<std::string_view> characters = Graphemes::characters(result);
        result.resize(result.size() - characters.back().size());
    }
    // Trimmed again because the cut can leave a space or dot at the end. The copy into a new
    // string matters, as the view points into `result` itself.
    result = std::string(trimmedOf(result, " \t."));
    return result.empty() ? std::string("Untitled meeting") : result;
}

std::string sanitizedFileName(std::string_view name) {
    const fs::path last = fs::path(std::string(name)).filename();
    const std::string component = last.string();
    const std::size_t dot = component.rfind('.');
    // A leading dot is not an extension mark, so ".env" is cleaned whole and becomes "env".
    if (dot == std::string::npos || dot == 0) return sanitizedTitle(component);
    const std::string extension = sanitizedTitle(component.substr(dot + 1));
    const std::string stem = sanitizedTitle(component.substr(0, dot));
    // sanitizedTitle returns this phrase when nothing is left, which here means no usable
    // extension: "report.?" becomes "report".
    return extension == "Untitled meeting" ? stem : stem + "." + extension;
}

// `used` holds lowercased names, so "Talk.m4a" and "talk.m4a" don't collide on a file system that
// ignores case; the second becomes "talk (2).m4a". The number is always added to the original
// name, not to the previous candidate.
std::string uniqueName(std::string_view name, std::set<std::string>& used) {
    std::string candidate(name);
    for (int n = 2; used.contains(CaseMapping::lowercased(candidate)); ++n) candidate = numbered(name, n);
    used.insert(CaseMapping::lowercased(candidate));
    return candidate;
}

// Resolves a stored path to a regular file of at least one byte inside the meeting's folder, or
// nullopt. Callers turn nullopt into a warning and go on with the export.
std::optional<fs::path> safeSource(std::string_view relativePath, const fs::path& folder, FileSystem& files) {
    if (relativePath.empty() || relativePath.starts_with('/')) return std::nullopt;
    for (std::size_t at = 0; at <= relativePath.size();) {
        const std::size_t end = std::min(relativePath.find('/', at), relativePath.size());
        const std::string_view part = relativePath.substr(at, end - at);
        // Refuses "..", "." and hidden parts, and also doubled or trailing slashes, which show up
        // as empty parts; the <= bound is what makes a trailing slash visible.
        if (part.empty() || part.starts_with('.')) return std::nullopt;
        at = end + 1;
    }
    // No folder on the way may be a link leading out of the meeting's folder.
    const std::optional<fs::path> source = SafePath::joinInside(files, folder, relativePath);
    if (!source) return std::nullopt;
    const std::expected<FileStatus, FileError> status = files.linkStatus(*source);
    if (!status || !status->isRegular() || status->size < 1) return std::nullopt;
    return source;
}

// Stages a copy of source for destination under the given group. True means a copy was staged,
// false that the destination already holds the same bytes; neither changes the destination itself.
std::expected<bool, FileError> place(const fs::path& source, const fs::path& destination, FileSystem& files,
                                     StagedFiles& staged, std::size_t group) {
    const std::expected<FileStatus, FileError> from = files.status(source);
    if (!from) return std::unexpected(from.error());
    const std::expected<FileStatus, FileError> to = files.linkStatus(destination);
    // A copy is kept only when its content is the source's: the same size alone says little.
    if (to && to->isRegular() && to->size == from->size) {
        const std::expected<SHA256::Digest, FileError> old = files.sha256OfFile(destination);
        const std::expected<SHA256::Digest, FileError> now = files.sha256OfFile(source);
        // If either hash can't be computed, the match is unproven and the file is copied again.
        if (old && now && *old == *now) return false;
    }
    const fs::path folder = destination.parent_path();
    // The folder is made durable with the files, by the staging's sync.
    if (std::expected<void, FileError> made = files.createFolder(folder, FileModes::documentFolder); !made) {
        return std::unexpected(made.error());
    }
    // Partials lie in the folder of their final name. removeLeftovers relies on this: it looks
    // only in the export folder and in the "audio" and "attachments" folders below it.
    const fs::path partial = StagedFiles::partialIn(folder);
    std::expected<std::unique_ptr<ReadableFile>, FileError> input = files.openForReading(source, SymbolicLinks::refuse);
    if (!input) return std::unexpected(input.error());
    std::expected<std::unique_ptr<WritableFile>, FileError> output =
        files.createExclusive(partial, FileModes::documentFile);
    if (!output) return std::unexpected(output.error());
    std::expected<void, FileError> written;
    if (std::expected<std::uint64_t, FileError> copied =
            (*output)->copyFrom(**input, std::numeric_limits<std::uint64_t>::max());
        !copied) {
        written = std::unexpected(copied.error());
    } else {
        // Closing can report a write error that copying did not, so the copy counts as complete
        // only after this succeeds.
        written = (*output)->close();
    }
    if (!written) {
        // Releases the file handle before the partial is removed. It was never added to the
        // staging, so it has to be cleaned up here.
        output->reset();
        (void)files.removeFile(partial);
        return std::unexpected(written.error());
    }
    staged.add(group, partial, destination);
    return true;
}

namespace {

// Writes the note under a temporary name in its folder, to be named with its copies.
std::expected<void, FileError> stageNote(const fs::path& file, const std::string& note, Batch& batch,
                                         std::size_t group) {
    FileSystem& files = batch.files;
    const fs::path partial = StagedFiles::partialIn(file.parent_path());
    std::expected<std::unique_ptr<WritableFile>, FileError> output =
        files.createExclusive(partial, FileModes::documentFile);
    if (!output) return std::unexpected(output.error());
    std::expected<void, FileError> written = (*output)->append(note);
    if (written) written = (*output)->close();
    if (!written) {
        output->reset();
        (void)files.removeFile(partial);
        return written;
    }
    batch.staged.add(group, partial, file);
    // From here on, later meetings in the batch see this name as taken.
    batch.notes[file] = note;
    return {};
}

// Stages one meeting's copies, then its note; nothing is named yet.
std::expected<MarkdownExportResult, MarkdownExportError> stageMeeting(const Meeting& meeting, const fs::path& from,
                                                                      const fs::path& to,
                                                                      const MarkdownExportOptions& options,
                                                                      const Environment& environment, Batch& batch,
                                                                      std::size_t group) {
    FileSystem& files = environment.files;
    std::expected<ChosenNote, MarkdownExportError> chosen =
        chooseNote(meeting, to, baseName(meeting, environment.timeZone), batch);
    if (!chosen) return std::unexpected(chosen.error());

    MarkdownExportResult result{.meetingID = meeting.id, .title = meeting.title, .file = chosen->file};
    Layout layout{.stem = chosen->stem};
    const fs::path companion = to / chosen->stem;
    // A meeting still recording is exported with a warning in place of its audio. This is reached
    // through exportMeeting, as exportAll leaves such meetings out.
    if (options.includeAudio && meeting.state == Meeting::State::recording) {
        result.warnings.emplace_back("Recording is still in progress, so its audio was not exported.");
    } else if (options.includeAudio) {
        std::set<std::string> used;
        for (const AudioArtifact& recording : meeting.audio) {
            if (recording.isRemoved()) continue;
            // The name is claimed before the source is checked, so a missing recording still uses
            // up its name and the names of later ones don't depend on which files are present.
            const std::string name = uniqueName(fs::path(recording.relativePath).filename().string(), used);
            const std::optional<fs::path> source = safeSource(recording.relativePath, from, files);
            if (!source) {
                result.warnings.push_back("Recording " + recording.relativePath + " is missing or unreadable.");
                continue;
            }
            const std::expected<bool, FileError> placed =
                place(*source, companion / "audio" / name, files, batch.staged, group);
            if (!placed) return std::unexpected(fileFailure(placed.error()));
            // Only files that were found and placed enter the layout, so the renderer can tell
            // which recordings have a copy.
            layout.audioFiles[recording.id] = name;
        }
    }
    if (options.includeAttachments) {
        std::set<std::string> used;
        for (const MeetingAttachment& attachment : meeting.attachments) {
            const std::string name = uniqueName(sanitizedFileName(attachment.displayName), used);
            const std::optional<fs::path> source = MeetingAttachmentFile::safeRelativePath(attachment.relativePath)
                                                       ? safeSource(attachment.relativePath, from, files)
                                                       : std::nullopt;
            if (!source) {
                result.warnings.push_back("Attachment " + attachment.displayName + " is missing or unreadable.");
                continue;
            }
            const std::expected<bool, FileError> placed =
                place(*source, companion / "attachments" / name, files, batch.staged, group);
            if (!placed) return std::unexpected(fileFailure(placed.error()));
            layout.attachmentFiles[attachment.id] = name;
        }
    }

    // Has to follow the copying, as the layout passed in is complete only now.
    const Renderer renderer(meeting, layout, options);
    std::string front;
    for (const std::string& line : renderer.frontMatter(environment.appVersion, environment.timeZone)) {
        if (!front.empty()) front += '\n';
        front += line;
    }
    const std::string body = renderer.body();
    // The hash covers the note without its own hash line, which is then added as the last line of
    // the front matter. This form and the removal in ownership must stay in step, or fresh notes
    // would read as edited.
    const std::string hashed = "---\n" + front + "\n---\n" + body;
    const std::string note = "---\n" + front + "\n" + std::string(kHashPrefix) + sha256(hashed) + "\n---\n" + body;

    // An identical note is not staged, so its file is left untouched. Copies staged above stay in
    // the batch and are still published.
    if (chosen->existing && batch.noteText(chosen->file).value_or("") == note) {
        result.outcome = MarkdownExportResult::Outcome::unchanged;
        return result;
    }
    if (std::expected<void, FileError> written = stageNote(chosen->file, note, batch, group); !written) {
        return std::unexpected(fileFailure(written.error()));
    }
    result.outcome = chosen->existing ? MarkdownExportResult::Outcome::updated : MarkdownExportResult::Outcome::created;
    // Takes precedence over created and updated, so the caller learns that a hand-edited note was
    // left in place and where it is.
    if (chosen->edited) {
        result.outcome = MarkdownExportResult::Outcome::keptEditedCopy;
        result.edited = *chosen->edited;
    }
    return result;
}

// Holds references only, so the meeting and folder must outlive the export. exportAll keeps them
// in its own vector, which it no longer changes once sources point into it.
struct Source {
    const Meeting& meeting;
    const fs::path& folder;
};

using Exported = std::expected<MarkdownExportResult, MarkdownExportError>;

// Stages every meeting, then names all their files at once: a meeting is reported exported only
// when its files are durable under their names.
std::vector<Exported> exportTogether(const std::vector<Source>& sources, const fs::path& to,
                                     const MarkdownExportOptions& options, const Environment& environment) {
    std::vector<Exported> outcomes;
    if (std::expected<void, FileError> made = environment.files.createFolderDurably(to, FileModes::documentFolder);
        !made) {
        // Without the target folder nothing can be staged, so each meeting gets the same error.
        // The result still has one entry per source, which both callers rely on.
        outcomes.assign(sources.size(), std::unexpected(fileFailure(made.error())));
        return outcomes;
    }
    Batch batch(environment.files);
    for (std::size_t group = 0; group < sources.size(); ++group) {
        // One outcome is added per source, so a meeting's index serves as its staging group and as
        // its place in the result.
        outcomes.push_back(
            stageMeeting(sources[group].meeting, sources[group].folder, to, options, environment, batch, group));
        // Copies staged before the failure must not be published without their note. The other
        // meetings carry on.
        if (!outcomes.back()) batch.staged.discard(group);
    }
    const std::expected<std::map<std::size_t, FileError>, FileError> published = batch.staged.publish(to);
    for (std::size_t group = 0; group < outcomes.size(); ++group) {
        // A meeting that failed while staging keeps that first, more specific error.
        if (!outcomes[group]) continue;
        // Publishing can fail as a whole, which fails each meeting still standing, or for single
        // groups listed in the map, which fails only those.
        if (!published) {
            outcomes[group] = std::unexpected(fileFailure(published.error()));
        } else if (const auto failed = published->find(group); failed != published->end()) {
            outcomes[group] = std::unexpected(fileFailure(failed->second));
        }
    }
    return outcomes;
}

}  // namespace

std::expected<MarkdownExportResult, MarkdownExportError> exportMeeting(const Meeting& meeting, const fs::path& from,
                                                                       const fs::path& to,
                                                                       const MarkdownExportOptions& options,
                                                                       const Environment& environment) {
    // One source gives exactly one outcome on both return paths, so front() is valid.
    return std::move(exportTogether({Source{meeting, from}}, to, options, environment).front());
}

MarkdownExportSummary exportAll(std::vector<Pair> meetings, const fs::path& to, const MarkdownExportOptions& options,
                                const Environment& environment) {
    // The order decides who gets the plain name: of two new meetings with the same day and title,
    // the earlier takes "X.md" and the later "X (2).md". Equal times are settled by id, so the
    // input order has no effect. Sorting must come before `sources` is filled, since that keeps
    // references into this vector.
    std::stable_sort(meetings.begin(), meetings.end(), [](const Pair& a, const Pair& b) {
        const Timestamp first = sortTime(a.first);
        const Timestamp second = sortTime(b.first);
        if (first != second) return first < second;
        return a.first.id.text() < b.first.id.text();
    });
    MarkdownExportSummary summary;
    std::vector<Source> sources;
    for (const auto& [meeting, folder] : meetings) {
        if (meeting.state == Meeting::State::recording) {
            summary.skipped.push_back(meeting.title);
            continue;
        }
        sources.push_back(Source{meeting, folder});
    }
    std::vector<Exported> outcomes = exportTogether(sources, to, options, environment);
    // Outcomes line up with `sources`, not with `meetings`, which still includes the skipped ones.
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (outcomes[i]) {
            summary.results.push_back(std::move(*outcomes[i]));
        } else {
            summary.failures.push_back(OutsideText::isolated(sources[i].meeting.title) + ": " +
                                       outcomes[i].error().description);
        }
    }
    return summary;
}

// Deletes partial files left in an export folder and returns how many went. It doesn't check
// whether an export is still using them, so it must not run while one is staging into the same
// folder.
int removeLeftovers(FileSystem& files, const fs::path& folder) {
    const auto isFolder = [&](const fs::path& path) {
        const std::expected<FileStatus, FileError> status = files.linkStatus(path);
        return status && status->isDirectory();
    };
    int removed = 0;
    // Returns the names it listed, partials included, so the caller can walk the subfolders
    // without listing again. A folder that can't be listed counts as empty, and a file that can't
    // be removed is not counted.
    const auto sweep = [&](const fs::path& in) {
        const std::expected<std::vector<std::string>, FileError> names = files.listFolder(in, HiddenEntries::include);
        if (!names) return std::vector<std::string>{};
        for (const std::string& name : *names) {
            if (!StagedFiles::isPartial(name)) continue;
            const std::expected<FileStatus, FileError> status = files.linkStatus(in / name);
            if (status && status->isRegular() && files.removeFile(in / name)) ++removed;
        }
        return *names;
    };
    if (!isFolder(folder)) return 0;
    for (const std::string& name : sweep(folder)) {
        // Looks only into visible folders, and there only at the two names stageMeeting creates,
        // so the rest of the user's folder tree is left alone.
        if (name.starts_with(".") || !isFolder(folder / name)) continue;
        for (const char* copies : {"audio", "attachments"}) {
            if (isFolder(folder / name / copies)) sweep(folder / name / copies);
        }
    }
    return removed;
}

}  // namespace nolt::MarkdownVaultExport
