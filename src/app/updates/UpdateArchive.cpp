/*
 * Unpacks in two passes: screen() judges the complete entry list, then unpack() writes the entries
 * in the order screen() returns. Links come last, so none of the archive's links exists while its
 * folders and files are written. The write helpers rely on that screening and do not repeat its
 * checks on entry paths. A link's target is the entry's content, so it is checked only when the
 * link is written. The first failure ends the work and leaves what was already written.
 */
#include "app/updates/UpdateArchive.h"

#include <cerrno>
#include <set>
#include <system_error>
#include <vector>

#include "core/files/FileSystem.h"
#include "core/files/WritableFile.h"
#include "handoff/ZipArchiveReader.h"

namespace nolt::UpdateArchive {

namespace {

using Path = std::filesystem::path;
using Entry = CaptureArchiveEntry;

std::unexpected<Failure> refused(std::string why) { return std::unexpected(Failure{"The update archive " + why, 0}); }

std::unexpected<Failure> failed(const FileError& error) {
    return std::unexpected(Failure{error.message(), error.errorNumber});
}

std::unexpected<Failure> unreadable(const HandoffError& error) {
    return std::unexpected(Failure{"The update archive could not be read: " + handoffMessage(error), 0});
}

// Splits a path of plain names joined by "/"; none when any part is empty, ".", ".." or holds a
// backslash or NUL. A folder entry's one trailing "/" is allowed.
std::optional<std::vector<std::string>> plainParts(std::string_view path, bool folder) {
    // Removes one slash only: the folder "lib/" gives "lib", while "lib//" still ends in an empty
    // part and is refused. For a file or link even one trailing slash leaves an empty part.
    if (folder && path.ends_with('/')) path.remove_suffix(1);
    if (path.empty()) return std::nullopt;
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? path.npos : end - start);
        // A leading "/" is caught here too, as it makes the first part empty.
        if (part.empty() || part == "." || part == ".." || part.find('\\') != part.npos ||
            part.find('\0') != part.npos) {
            return std::nullopt;
        }
        parts.emplace_back(part);
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// Joins the first `count` parts, so a smaller count gives a folder above the item: for "lib/a/b",
// 1 gives "lib" and 2 gives "lib/a".
std::string joined(const std::vector<std::string>& parts, std::size_t count) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0) text += '/';
        text += parts[i];
    }
    return text;
}

// An entry with its screened path, which has no trailing slash. The write helpers use this path
// rather than the one in the entry.
struct Planned {
    Entry entry;
    std::string path;
};

// The screened entries, folders first, then files, then links; a refusal names the first bad entry.
[[nodiscard]] std::expected<std::vector<Planned>, Failure> screen(const std::vector<Entry>& entries) {
    if (entries.size() > maximumEntries) return refused("holds too many entries.");
    std::vector<Planned> folders, files, links;
    std::set<std::string> names;
    // Each folder that some entry's path runs through, whether or not the archive has an entry for
    // it.
    std::set<std::string> parents;
    std::uint64_t total = 0;
    for (const Entry& entry : entries) {
        if (entry.type == Entry::Type::other) return refused("holds a device or other special file: " + entry.path);
        const bool folder = entry.type == Entry::Type::folder;
        const std::optional<std::vector<std::string>> parts = plainParts(entry.path, folder);
        if (!parts) return refused("holds a path outside its folder: " + entry.path);
        const std::string path = joined(*parts, parts->size());
        // Compared without the trailing slash, so a folder "lib/" and a file "lib" count as the
        // same name.
        if (!names.insert(path).second) return refused("names an item twice: " + path);
        for (std::size_t count = 1; count < parts->size(); ++count) parents.insert(joined(*parts, count));
        // Tested before the sum: with each item at most 1 GiB and the total checked after every
        // step, `total` stays at or below 5 GiB and cannot overflow.
        if (entry.declaredSize > maximumEntryBytes) return refused("holds an item that is too large: " + path);
        total += entry.declaredSize;
        if (total > maximumTotalBytes) return refused("is too large.");
        Planned planned{entry, path};
        if (folder) {
            folders.push_back(std::move(planned));
        } else if (entry.type == Entry::Type::symbolicLink) {
            if (entry.declaredSize > maximumLinkBytes) return refused("holds a link that is too long: " + path);
            links.push_back(std::move(planned));
        } else {
            files.push_back(std::move(planned));
        }
    }
    // Nothing may be written through a link.
    for (const Planned& link : links) {
        if (parents.contains(link.path)) return refused("holds an item inside a link: " + link.path);
    }
    // unpack() depends on this order. `folders` is moved from here and must not be used
    // afterwards.
    std::vector<Planned> all = std::move(folders);
    all.insert(all.end(), files.begin(), files.end());
    all.insert(all.end(), links.begin(), links.end());
    return all;
}

// Makes `root`/`relative` and the folders above it that do not exist yet (the screening made
// sure no link lies on the way).
[[nodiscard]] std::expected<void, Failure> makeFolders(FileSystem& files, const Path& root, const Path& relative) {
    if (auto made = files.createFolder(root / relative, 0755); !made) return failed(made.error());
    return {};
}

[[nodiscard]] std::expected<void, Failure> writeFile(FileSystem& files, const ZipArchiveReader& reader,
                                                     const Planned& item, const Path& target) {
    const Path path = target / item.path;
    // An archive need not list its folders, so each file asks for its own parent.
    if (auto folders = makeFolders(files, target, Path(item.path).parent_path()); !folders) return folders;
    // One execute bit for anyone is enough: 0744 becomes 0755 and 0640 becomes 0644. Other bits,
    // such as set-user-ID, are not carried over.
    const mode_t mode = (item.entry.permissions & 0111) != 0 ? 0755 : 0644;
    auto file = files.createExclusive(path, mode);
    if (!file) return failed(file.error());
    // The declared size goes along because the limits in screen() were applied to that number, not
    // to the bytes that come out.
    if (auto extracted = reader.extract(item.entry.index, item.entry.declaredSize, **file); !extracted) {
        return unreadable(extracted.error());
    }
    // Closed explicitly so that an error reported only at close fails the unpacking instead of
    // being lost.
    if (auto closed = (*file)->close(); !closed) return failed(closed.error());
    return {};
}

// A link's target: plain names below the link's own folder, so no chain of links leads out.
[[nodiscard]] std::expected<void, Failure> writeLink(FileSystem& files, const ZipArchiveReader& reader,
                                                     const Planned& item, const Path& target) {
    std::string destination;
    // Counts the bytes that arrive, whatever size the entry declares. Returning false asks the
    // reader to stop, so `destination` exceeds the limit by at most one chunk.
    auto read = reader.read(item.entry.index, [&](std::string_view chunk) {
        destination += chunk;
        return destination.size() <= maximumLinkBytes;
    });
    if (!read) return unreadable(read.error());
    // Only the text is judged; the target need not exist. "libx.so.1" passes, while
    // "../lib/libx.so" and "/usr/lib" are refused. The size is tested again because a stopped read
    // leaves a cut-off target.
    if (destination.size() > maximumLinkBytes || !plainParts(destination, false)) {
        return refused("holds a link that points outside its folder: " + item.path);
    }
    if (auto folders = makeFolders(files, target, Path(item.path).parent_path()); !folders) return folders;
    if (auto linked = files.createSymbolicLink(destination, target / item.path); !linked) {
        const int number = linked.error().errorNumber;
        return std::unexpected(
            Failure{"Nolt could not make a link of the update: " + std::system_category().message(number), number});
    }
    return {};
}

}  // namespace

[[nodiscard]] std::expected<void, Failure> unpack(FileSystem& files, const Path& archive, const Path& target) {
    auto reader = ZipArchiveReader::open(archive);
    if (!reader) return unreadable(reader.error());
    auto entries = reader->entries();
    if (!entries) return unreadable(entries.error());
    auto planned = screen(*entries);
    if (!planned) return std::unexpected(planned.error());
    // Made only after the screening, so a refused archive leaves no folder behind. It is also made
    // before the items, so that 0700 applies to it and not the 0755 that makeFolders() uses.
    if (auto made = files.createFolder(target, 0700); !made) return failed(made.error());
    for (const Planned& item : *planned) {
        std::expected<void, Failure> done;
        switch (item.entry.type) {
            case Entry::Type::folder: done = makeFolders(files, target, Path(item.path)); break;
            case Entry::Type::symbolicLink: done = writeLink(files, *reader, item, target); break;
            // Only regular files get here, as screen() refuses entries of type `other`.
            default: done = writeFile(files, *reader, item, target); break;
        }
        if (!done) return done;
    }
    return {};
}

}  // namespace nolt::UpdateArchive
