/*
 * Remembers one folder path in the defaults and does the work on that folder on the workers, for
 * coroutines that wait on the loop. authorize stores the path; find and create read it again on
 * each call and answer `denied` without one, so authorize has to succeed first. find lets three
 * parties compete for one completion, while create waits for its job alone.
 */
#include "app/followups/VdirReminderProvider.h"

#include <chrono>
#include <memory>
#include <stop_token>

#include "app/followups/TodomanConfiguration.h"
#include "app/followups/VdirTaskFolder.h"
#include "core/async/Awaitables.h"
#include "core/async/Completion.h"
#include "core/async/MainLoop.h"
#include "core/async/ThreadPool.h"
#include "core/files/HomeFolder.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

namespace {

FollowUpReminderFailure denied() { return FollowUpReminderFailure{.error = FollowUpReminderError::denied}; }

}  // namespace

std::optional<std::filesystem::path> VdirReminderProvider::folder() const {
    const std::optional<std::string> stored = services_.defaults.get<std::string>(folderKey);
    // A stored value that is empty or relative counts as no choice: "tasks" gives none,
    // "/srv/tasks" is used. authorize then asks again.
    if (!stored || stored->empty() || stored->front() != '/') return std::nullopt;
    return std::filesystem::path(*stored);
}

Task<FollowUpReminderProvider::Outcome<void>> VdirReminderProvider::authorize() {
    if (folder()) co_return Outcome<void>{};
    // The panel opens at the folder todoman is set up with, when there is one.
    auto configured = [&files = services_.files] {
        return TodomanConfiguration::taskFolder(files, configFolder(), homeFolder()).value_or(std::filesystem::path());
    };
    std::filesystem::path offered = co_await runOn(services_.workers, std::move(configured));
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .title = "Choose a task folder",
                             .message =
                                 "Choose the task folder that todoman reads, or one that vdirsyncer syncs. "
                                 "Nolt adds each follow-up there as its own task file.",
                             .acceptLabel = "Use Folder",
                             .directory = std::move(offered),
                             .purpose = "taskFolder"};
    std::optional<std::filesystem::path> chosen = co_await services_.panels.choose(std::move(request));
    // A relative path is refused like a cancelled panel, since folder() would not accept it later.
    if (!chosen || !chosen->is_absolute()) co_return std::unexpected(denied());
    // Normalizing works on the text alone: "/srv/a/../tasks" is stored as "/srv/tasks", and links
    // are not resolved.
    services_.defaults.set(folderKey, chosen->lexically_normal().string());
    co_return Outcome<void>{};
}

Task<FollowUpReminderProvider::Outcome<std::optional<FollowUpReminderSnapshot>>> VdirReminderProvider::find(
    std::string sourceURL, std::optional<std::string> preferredIdentifier) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(denied());
    using Found = Outcome<std::optional<FollowUpReminderSnapshot>>;
    // The limit is a fraction-capable count of seconds and has to be cast to the clock's own
    // ticks. The scan compares this deadline between files; the timer below covers a single read
    // that blocks and so never gets to compare it.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(services_.scanLimitSeconds));
    // The first of the scan, the limit and the asking task's stop decides; a read that hangs
    // past the limit is not waited for, and the scan is told to stop at its next file.
    const Completion<Found> done;
    // The scan needs a stop source of its own because the timer must be able to stop it too, not
    // just the asking task. It is shared because the scan can outlast this coroutine.
    const auto scanStop = std::make_shared<std::stop_source>();
    // The job owns all it captures except `files`, so it can go on after find has given up and
    // returned.
    services_.workers.submit([done, scanStop, &files = services_.files, folder = *chosen,
                              sourceURL = std::move(sourceURL), preferred = std::move(preferredIdentifier), deadline] {
        done.complete(VdirTaskFolder::find(files, folder, sourceURL, preferred, deadline, scanStop->get_token()));
    });
    const auto giveUp = [done, scanStop](FollowUpReminderError error) {
        scanStop->request_stop();
        done.complete(Found(std::unexpected(FollowUpReminderFailure{.error = error})));
    };
    const MainLoop::TimerID timer = services_.loop.after(services_.scanLimitSeconds, MainLoop::Precision::precise,
                                                         [giveUp] { giveUp(FollowUpReminderError::lookupTimedOut); });
    const std::stop_token stop = co_await stopToken();
    // If the stop was requested before this line, the constructor calls giveUp at once, so an
    // early cancel is not lost.
    const std::stop_callback onStop(stop, [giveUp] { giveUp(FollowUpReminderError::cancelled); });
    Found found = co_await done;
    // Without this the timer would stay armed after an early answer and fire for a lookup that is
    // over.
    services_.loop.cancel(timer);
    co_return found;
}

Task<FollowUpReminderProvider::Outcome<FollowUpReminderSnapshot>> VdirReminderProvider::create(
    FollowUpReminderPayload payload) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(denied());
    // The job gets neither a deadline nor a stop token, so once begun it runs to its end.
    auto job = [&files = services_.files, folder = *chosen, payload = std::move(payload)] {
        return VdirTaskFolder::create(files, folder, payload);
    };
    Outcome<FollowUpReminderSnapshot> created = co_await runOn(services_.workers, std::move(job));
    co_return created;
}

}  // namespace nolt
