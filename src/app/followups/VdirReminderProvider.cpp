#include "app/followups/VdirReminderProvider.h"

#include <chrono>

#include "app/followups/VdirTaskFolder.h"
#include "core/async/Awaitables.h"
#include "core/async/ThreadPool.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

namespace {

FollowUpReminderFailure denied() { return FollowUpReminderFailure{.error = FollowUpReminderError::denied}; }

}  // namespace

std::optional<std::filesystem::path> VdirReminderProvider::folder() const {
    const std::optional<std::string> stored = services_.defaults.get<std::string>(folderKey);
    if (!stored || stored->empty() || stored->front() != '/') return std::nullopt;
    return std::filesystem::path(*stored);
}

Task<FollowUpReminderProvider::Outcome<void>> VdirReminderProvider::authorize() {
    if (folder()) co_return Outcome<void>{};
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .title = "Choose a task folder",
                             .message = "Choose the task folder that todoman reads, or one that vdirsyncer syncs. "
                                        "Nolt adds each follow-up there as its own task file.",
                             .acceptLabel = "Use Folder"};
    std::optional<std::filesystem::path> chosen = co_await services_.chooseFolder(std::move(request));
    if (!chosen || !chosen->is_absolute()) co_return std::unexpected(denied());
    services_.defaults.set(folderKey, chosen->lexically_normal().string());
    co_return Outcome<void>{};
}

Task<FollowUpReminderProvider::Outcome<std::optional<FollowUpReminderSnapshot>>> VdirReminderProvider::find(
    std::string sourceURL, std::optional<std::string> preferredIdentifier) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(denied());
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                              std::chrono::duration<double>(services_.scanLimitSeconds));
    // A named job: g++ 12 frees a temporary lambda of a co_await's operand twice.
    auto job = [&files = services_.files, folder = *chosen, sourceURL = std::move(sourceURL),
                preferred = std::move(preferredIdentifier), deadline](std::stop_token stop) {
        return VdirTaskFolder::find(files, folder, sourceURL, preferred, deadline, std::move(stop));
    };
    Outcome<std::optional<FollowUpReminderSnapshot>> found = co_await runOn(services_.workers, std::move(job));
    co_return found;
}

Task<FollowUpReminderProvider::Outcome<FollowUpReminderSnapshot>> VdirReminderProvider::create(
    FollowUpReminderPayload payload) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return std::unexpected(denied());
    auto job = [&files = services_.files, folder = *chosen, payload = std::move(payload)] {
        return VdirTaskFolder::create(files, folder, payload);
    };
    Outcome<FollowUpReminderSnapshot> created = co_await runOn(services_.workers, std::move(job));
    co_return created;
}

}  // namespace nolt
