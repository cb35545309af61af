/*
 * Passes requests and their results between processes or threads through files in one folder, with
 * the file names as the queue's state. `enqueue` publishes a request under its id, `pending` lists
 * what waits, and `complete` stores the result and then moves the request to the done folder.
 * `waitForResult` polls for that result, and `prune` later clears old results and done requests.
 * The object holds just the root path and a file system pointer, so separate instances on the same
 * root see the same queue.
 */
#include "core/assistant/AssistantRequestQueue.h"

#include "core/assistant/AssistantFiles.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace nolt {

namespace {

constexpr std::string_view kResultSuffix = ".result.json";

// The size test must come first: without it the subtraction would wrap around for a text shorter
// than the suffix, and `substr` would throw.
bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The id of a pending request's file name: "<UUID>.json", not a result.
std::optional<UUID> pendingID(std::string_view name) {
    // A result name also ends in ".json", so it has to be ruled out separately. The 5 below is the
    // length of ".json", and what remains must parse as a UUID, so other JSON files in the folder
    // are ignored.
    if (!endsWith(name, ".json") || endsWith(name, kResultSuffix)) {
        return std::nullopt;
    }
    return UUID::parse(name.substr(0, name.size() - 5));
}

}  // namespace

AssistantRequestQueue::QueueError AssistantRequestQueue::QueueError::cannotCreate(int errorNumber) {
    // Takes the system's text for the error number at once, so the error carries a message of its
    // own. The id is left at its default, as `description` does not print it for this kind.
    return QueueError{Kind::cannotCreate, UUID(), std::strerror(errorNumber)};
}

std::string AssistantRequestQueue::QueueError::description() const {
    if (kind == Kind::duplicate) {
        return fmt::format("duplicate({})", id.text());
    }
    if (kind == Kind::full) {
        return fmt::format("full({})", maximumWaiting);
    }
    return fmt::format("cannotCreate(\"{}\")", text);
}

std::string AssistantRequestQueue::describe(const EnqueueError& error) {
    // The visitor needs an overload for each alternative of the error variant; a new alternative
    // that none of them accepts stops the build at `std::visit`.
    struct Describe {
        std::string operator()(const AssistantRequestRejection& rejection) const { return rejection.reason; }
        std::string operator()(const QueueError& queue) const { return queue.description(); }
        std::string operator()(const FileError& file) const { return file.message(); }
        std::string operator()(const JSONError& json) const { return json.message(); }
    };
    return std::visit(Describe{}, error);
}

// Keeps a pointer to the file system without owning it, so `files` must outlive the queue.
AssistantRequestQueue::AssistantRequestQueue(std::filesystem::path root, FileSystem& files)
    : root_(std::move(root)), files_(&files) {}

std::filesystem::path AssistantRequestQueue::directory() const {
    return AssistantFiles::localFolder(root_) / "requests";
}

std::filesystem::path AssistantRequestQueue::doneDirectory() const { return directory() / "done"; }

std::filesystem::path AssistantRequestQueue::requestURL(const UUID& id) const {
    return directory() / fmt::format("{}.json", id.text());
}

std::filesystem::path AssistantRequestQueue::resultURL(const UUID& id) const {
    return directory() / fmt::format("{}{}", id.text(), kResultSuffix);
}

std::filesystem::path AssistantRequestQueue::doneURL(const UUID& id) const {
    return doneDirectory() / fmt::format("{}.json", id.text());
}

// An id counts as used while its request waits, while its result exists, or while the request lies
// in the done folder. Once `prune` has removed the last of these files, the id is unknown again.
bool AssistantRequestQueue::isKnown(const UUID& id) const {
    return files_->exists(requestURL(id)) || files_->exists(resultURL(id)) || files_->exists(doneURL(id));
}

std::size_t AssistantRequestQueue::waiting() const {
    std::expected<std::vector<std::string>, FileError> names = files_->listFolder(directory(), HiddenEntries::skip);
    // A folder that cannot be listed, such as one not yet created, counts as an empty queue, so
    // the first request can go on to create it.
    if (!names) {
        return 0;
    }
    return static_cast<std::size_t>(std::count_if(names->begin(), names->end(),
                                                  [](const std::string& name) { return pendingID(name).has_value(); }));
}

std::expected<void, AssistantRequestQueue::EnqueueError> AssistantRequestQueue::enqueue(
    const AssistantRequest& request) const {
    // The checks that need no writing come first, so an invalid, repeated or surplus request
    // leaves no folder or file behind.
    if (auto valid = request.validate(); !valid) {
        return std::unexpected(valid.error());
    }
    if (isKnown(request.id)) {
        return std::unexpected(QueueError::duplicate(request.id));
    }
    // The count and the later publishing are separate steps, so requests filed at the same moment
    // can each see room; the limit is a bound on growth, not an exact cap.
    if (waiting() >= maximumWaiting) {
        return std::unexpected(QueueError::full());
    }
    // The done folder lies inside the requests folder, so creating it provides both: the temporary
    // file needs the outer one now, and `complete` needs the inner one later.
    if (auto created = AssistantFiles::createPrivateFolder(*files_, root_, doneDirectory()); !created) {
        return std::unexpected(created.error());
    }
    std::expected<std::string, JSONError> bytes = request.encoded();
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // Characters bound each field, but a character can take many bytes (and escapes more), and
    // the app reads no request file beyond its byte bound.
    if (bytes->size() > AssistantFiles::kMaximumRequestFileBytes) {
        return std::unexpected(AssistantRequestRejection{
            fmt::format("The request is too large to file ({} bytes encoded; the limit is {}).", bytes->size(),
                        AssistantFiles::kMaximumRequestFileBytes)});
    }
    // The leading dot keeps the unfinished file out of listings that skip hidden entries. It sits
    // in the same folder as the final name, since a hard link cannot cross file systems.
    const std::filesystem::path temporary = directory() / fmt::format(".{}.partial", request.id.text());
    std::expected<std::unique_ptr<WritableFile>, FileError> file = files_->createExclusive(temporary);
    if (!file) {
        return std::unexpected(QueueError::cannotCreate(file.error().errorNumber));
    }
    // Every way out from here removes the temporary name.
    auto fail = [&](QueueError error) -> std::expected<void, EnqueueError> {
        (void)files_->removeFile(temporary);
        (void)(*file)->close();
        return std::unexpected(error);
    };
    if (auto written = (*file)->append(*bytes); !written) {
        return fail(QueueError::cannotCreate(written.error().errorNumber));
    }
    // The bytes are flushed before the name is published, so a crash cannot leave a request name
    // that points to content not yet written.
    if (auto synced = (*file)->sync(); !synced) {
        return fail(QueueError::cannotCreate(synced.error().errorNumber));
    }
    // A link fails when the target name exists, where a POSIX rename would replace it. If two
    // callers pass `isKnown` with the same id, one publishes and the other gets the duplicate
    // error here. Readers see the complete file or none.
    if (auto linked = files_->link(temporary, requestURL(request.id)); !linked) {
        if (linked.error().alreadyExists()) {
            return fail(QueueError::duplicate(request.id));
        }
        return fail(QueueError::cannotCreate(linked.error().errorNumber));
    }
    (void)files_->removeFile(temporary);
    (void)(*file)->close();
    // The published name must survive a crash once the tool reports the request as filed. A
    // failed folder sync is not reported: the request is published and will be applied, and
    // a retry would file it twice.
    (void)files_->syncFolder(directory());
    return {};
}

std::vector<AssistantRequestQueue::Pending> AssistantRequestQueue::pending() const {
    std::vector<Pending> entries;
    std::expected<std::vector<std::string>, FileError> names = files_->listFolder(directory(), HiddenEntries::skip);
    if (!names) {
        return entries;
    }
    for (const std::string& name : *names) {
        const std::optional<UUID> id = pendingID(name);
        if (!id) {
            continue;
        }
        // A file that is too large, unreadable or not decodable still gives an entry, with its id
        // and path but no request, so the caller learns of it and can answer it.
        Pending entry{*id, directory() / name, std::nullopt};
        if (std::optional<std::string> bytes =
                AssistantFiles::readBounded(*files_, entry.url, AssistantFiles::kMaximumRequestFileBytes)) {
            if (std::expected<AssistantRequest, JSONError> request = AssistantRequest::decode(*bytes)) {
                entry.request = std::move(*request);
            }
        }
        entries.push_back(std::move(entry));
    }
    // Readable requests come first, oldest first, and equal times are settled by id text, so the
    // order does not depend on how the folder is listed. With times 5, 3 and one unreadable file,
    // the order is 3, 5, unreadable.
    std::stable_sort(entries.begin(), entries.end(), [](const Pending& a, const Pending& b) {
        if (a.request.has_value() != b.request.has_value()) {
            return a.request.has_value();
        }
        if (!a.request) {
            return a.id.text() < b.id.text();
        }
        if (a.request->createdAt != b.request->createdAt) {
            return a.request->createdAt < b.request->createdAt;
        }
        return a.request->id.text() < b.request->id.text();
    });
    return entries;
}

std::optional<AssistantRequestResult> AssistantRequestQueue::result(const UUID& id) const {
    // A missing, oversized or undecodable result all read as "no result", so `waitForResult` goes
    // on polling until its deadline in each of these cases.
    const std::optional<std::string> bytes =
        AssistantFiles::readBounded(*files_, resultURL(id), AssistantFiles::kMaximumResultFileBytes);
    if (!bytes) {
        return std::nullopt;
    }
    std::expected<AssistantRequestResult, JSONError> result = AssistantRequestResult::decode(*bytes);
    if (!result) {
        return std::nullopt;
    }
    return std::move(*result);
}

std::expected<void, std::variant<FileError, JSONError>> AssistantRequestQueue::complete(
    const UUID& id, const AssistantRequestResult& result) const {
    if (auto created = AssistantFiles::createPrivateFolder(*files_, root_, doneDirectory()); !created) {
        return std::unexpected(created.error());
    }
    std::expected<std::string, JSONError> bytes = result.encoded();
    if (!bytes) {
        return std::unexpected(bytes.error());
    }
    // The result is written before the request leaves the queue. If the process stops in between,
    // the request still waits beside its result, and calling `complete` again rewrites the result
    // and finishes the move. In the other order a request could be gone without an answer.
    if (auto written = files_->replaceAtomically(resultURL(id), *bytes); !written) {
        return std::unexpected(written.error());
    }
    // With no waiting request there is nothing to move, so a repeated call succeeds after
    // refreshing the result.
    if (!files_->exists(requestURL(id))) {
        return {};
    }
    // Clears an earlier done file of the same id so that the rename finds its target name free.
    if (files_->exists(doneURL(id))) {
        if (auto removed = files_->removeFile(doneURL(id)); !removed) {
            return std::unexpected(removed.error());
        }
    }
    if (auto moved = files_->rename(requestURL(id), doneURL(id)); !moved) {
        return std::unexpected(moved.error());
    }
    // A move a power loss undid would put an answered request back in the queue.
    if (auto synced = files_->syncFolder(doneDirectory()); !synced) {
        return std::unexpected(synced.error());
    }
    // The folder that gained the name is synced before the one that lost it, so the done name is
    // already durable when the removal of the waiting name is made so.
    if (auto synced = files_->syncFolder(directory()); !synced) {
        return std::unexpected(synced.error());
    }
    return {};
}

std::optional<AssistantRequestResult> AssistantRequestQueue::waitForResult(const UUID& id, double timeout,
                                                                           double interval, const Clock& clock,
                                                                           const Pause& pause) const {
    // A monotonic clock keeps the deadline right when the system's wall clock is changed during
    // the wait.
    const double deadline = clock.monotonicSeconds() + timeout;
    for (;;) {
        // The result is read before the time is checked, so a timeout of 0 still looks once, and a
        // result that arrives during the last pause is found.
        if (std::optional<AssistantRequestResult> found = result(id)) {
            return found;
        }
        const double left = deadline - clock.monotonicSeconds();
        // Written as a negation so that a NaN timeout also ends the wait, since every comparison
        // with NaN is false.
        if (!(left > 0)) {
            return std::nullopt;
        }
        // The pause never runs past the deadline: with a timeout of 5 and an interval of 2 it
        // sleeps about 2, 2 and 1 seconds. A negative interval becomes 0, and `left` is above 0
        // here, as `std::clamp` needs its bounds in order.
        pause(std::clamp(interval, 0.0, left));
    }
}

void AssistantRequestQueue::prune(double olderThan, Timestamp now) const {
    // `resultsOnly` protects waiting requests: they share the folder with the results, and a plain
    // "<UUID>.json" there must not be deleted however old it is. In the done folder every ".json"
    // file may go.
    const auto pruneFolder = [&](const std::filesystem::path& folder, bool resultsOnly) {
        std::expected<std::vector<std::string>, FileError> names = files_->listFolder(folder, HiddenEntries::skip);
        if (!names) {
            return;
        }
        for (const std::string& name : *names) {
            const bool candidate = resultsOnly ? endsWith(name, kResultSuffix) : endsWith(name, ".json");
            if (!candidate) {
                continue;
            }
            const std::filesystem::path path = folder / name;
            std::expected<FileStatus, FileError> status = files_->linkStatus(path);
            // Age is measured in seconds and must exceed the limit: with 3600, a file modified
            // exactly an hour ago stays. A file whose status cannot be read is left in place, and
            // a failed removal is ignored, so a later call can try again.
            if (status && now.unixSeconds() - status->modified > olderThan) {
                (void)files_->removeFile(path);
            }
        }
    };
    pruneFolder(directory(), true);
    pruneFolder(doneDirectory(), false);
}

}  // namespace nolt
