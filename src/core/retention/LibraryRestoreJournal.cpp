/*
 * Stores a restore's progress as a small JSON file beside the library and reads it back under
 * strict checks. RestoreSwap writes it at each change of step and later resumes from the step and
 * folder names it holds. Because those names decide what gets moved or removed, `read` fails on
 * any content it cannot vouch for instead of returning part of it.
 */
#include "core/retention/LibraryRestoreJournal.h"

#include "core/base/UUID.h"
#include "core/json/JSONDocument.h"
#include "core/json/JSONWriter.h"
#include "core/json/RecordReader.h"

#include <utility>

namespace nolt {

namespace {

constexpr std::string_view kKind = "nolt-restore-journal";
constexpr std::uint64_t kMaximumJournalBytes = 64 * 1024;

using Step = LibraryRestoreJournal::Step;
constexpr std::pair<Step, std::string_view> kSteps[] = {{Step::movingAside, "movingAside"},
                                                        {Step::movingIn, "movingIn"},
                                                        {Step::movingBack, "movingBack"},
                                                        {Step::completed, "completed"}};

std::string_view stepText(Step step) {
    for (const auto& [value, text] : kSteps) {
        if (value == step) return text;
    }
    // Reached only for a value outside the table; `stepOf` finds no step for empty text, so `read`
    // would refuse such a journal.
    return {};
}

std::optional<Step> stepOf(std::string_view text) {
    for (const auto& [value, name] : kSteps) {
        if (name == text) return value;
    }
    return std::nullopt;
}

std::string libraryName(const std::filesystem::path& library) { return library.filename().string(); }

FileError damaged(const std::filesystem::path& file) { return FileError::system(FileOperation::read, EINVAL, file); }

// A folder the journal may name: a plain sibling name, never one that climbs or nests.
bool isSiblingName(std::string_view name) {
    // The name is appended to the library's parent folder, so ".." or "a/b" would lead elsewhere,
    // and a NUL would cut the name short in system calls.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

}  // namespace

// For "/data/Notes" this gives "/data/.Notes-restore.json". The path must not end in a separator:
// its file name would then be empty and its parent the library itself.
LibraryRestoreJournal::Path LibraryRestoreJournal::location(const Path& library) {
    std::string name = ".";
    name.append(libraryName(library)).append("-restore.json");
    return library.parent_path() / name;
}

bool LibraryRestoreJournal::isStagingName(std::string_view name, const Path& library) {
    std::string prefix = ".";
    prefix.append(libraryName(library)).append("-restore-");
    if (!name.starts_with(prefix)) return false;
    std::optional<UUID> id = UUID::parse(name.substr(prefix.size()));
    // Comparing with the UUID's own text accepts just the one spelling that `text()` produces,
    // even if the parser is more lenient.
    return id && id->text() == name.substr(prefix.size());
}

std::expected<std::optional<LibraryRestoreJournal>, FileError> LibraryRestoreJournal::read(FileSystem& files,
                                                                                           const Path& library) {
    const Path file = location(library);
    std::expected<std::string, FileError> bytes = files.readFile(file, kMaximumJournalBytes);
    if (!bytes) {
        // Only a missing file means that no restore was cut off. Any other read error must reach
        // the caller, or an unfinished swap would pass for none.
        if (bytes.error().notFound()) return std::nullopt;
        return std::unexpected(bytes.error());
    }
    auto document = JSONDocument::parse(*bytes);
    if (!document) return std::unexpected(damaged(file));
    RecordReader reader(document->root());
    std::string kind;
    std::string step;
    LibraryRestoreJournal journal;
    reader.required("kind", kind);
    reader.required("staging", journal.staging);
    reader.required("safetyCopy", journal.safetyCopy);
    reader.required("step", step);
    // The earlier `required` calls are not checked one by one; their outcome is judged here. Kind
    // and step were read into local strings because they still have to be matched against known
    // values.
    auto finished = std::move(reader).finish(std::move(journal));
    if (!finished || kind != kKind) return std::unexpected(damaged(file));
    std::optional<Step> reached = stepOf(step);
    if (!reached) return std::unexpected(damaged(file));
    finished->step = *reached;
    // Only this restore's own folders beside the library are ever moved or removed.
    if (!isStagingName(finished->staging, library) || !isSiblingName(finished->safetyCopy) ||
        !finished->safetyCopy.starts_with(libraryName(library) + " (before restore ")) {
        return std::unexpected(damaged(file));
    }
    return std::optional(std::move(*finished));
}

std::expected<void, FileError> LibraryRestoreJournal::write(FileSystem& files, const Path& library) const {
    const Path file = location(library);
    JSONWriter writer(JSONStyle::compact);
    writer.beginObject();
    writer.key("kind");
    writer.string(kKind);
    writer.key("safetyCopy");
    writer.string(safetyCopy);
    writer.key("staging");
    writer.string(staging);
    writer.key("step");
    writer.string(stepText(step));
    writer.endObject();
    auto text = std::move(writer).finish();
    // Returns before the file is touched, so the previous journal still stands.
    if (!text) return std::unexpected(FileError::system(FileOperation::write, EINVAL, file));
    return files.replaceAtomically(file, *text);
}

std::expected<void, FileError> LibraryRestoreJournal::remove(FileSystem& files, const Path& library) {
    const Path file = location(library);
    // A journal already gone still gets the folder sync, as its removal may not have reached the
    // disk yet. RestoreSwap deletes the staging folder only after this succeeds.
    if (auto removed = files.removeFile(file); !removed && !removed.error().notFound()) return removed;
    return files.syncFolder(file.parent_path());
}

}  // namespace nolt
