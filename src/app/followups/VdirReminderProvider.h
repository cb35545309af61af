// The task back-end on a vdir task folder that the person chooses: `authorize` asks for the
// folder in the folder panel the first time (cancel is `denied`; the panel opens at the folder
// todoman's configuration names) and keeps the choice on this
// computer; `find` and `create` read and write the folder on the worker pool, the scan limited
// to 10 seconds (a read that hangs is not waited for) and stopped with the asking task.
//
// Threads: the main thread; file work on `workers`. Everything in Services must outlive it.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "app/base/FileQuestions.h"
#include "app/followups/FollowUpReminderProvider.h"

namespace nolt {

class Defaults;
class FileSystem;
class MainLoop;
class ThreadPool;

class VdirReminderProvider final : public FollowUpReminderProvider {
public:
    static constexpr std::string_view folderKey = "followUpTaskFolder";
    static constexpr double scanLimitSeconds = 10;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        ThreadPool& workers;
        Defaults& defaults;
        // Shows the folder panel.
        FileQuestions& panels;
        double scanLimitSeconds = VdirReminderProvider::scanLimitSeconds;
    };

    explicit VdirReminderProvider(Services services) : services_(std::move(services)) {}

    Task<Outcome<void>> authorize() override;
    Task<Outcome<std::optional<FollowUpReminderSnapshot>>> find(
        std::string sourceURL, std::optional<std::string> preferredIdentifier) override;
    Task<Outcome<FollowUpReminderSnapshot>> create(FollowUpReminderPayload payload) override;

    // The remembered folder, when one was chosen.
    std::optional<std::filesystem::path> folder() const;

private:
    Services services_;
};

}  // namespace nolt
