// The app's own update machinery over the signed feed (UpdateFeed): once a day, or when the
// person asks, it loads the feed and its detached signature and checks the signature with the
// configured key before it reads a byte of the feed; picks the newest build above this one on
// the allowed channels; downloads it into the staging folder and checks its length and SHA-256
// against the signed feed; and only then offers it: the person chooses to install and restart,
// skip this version or decide later. The restart waits while the wrapper says the app is busy.
// Nothing that fails a check is kept: a bad signature, a truncated or altered download or a
// build that is not newer is never offered.
//
// Its switches live in this computer's defaults: "updatesAutomaticallyCheck" (default true),
// "updatesAutomaticallyDownload" (default false), "updatesLastCheck" (seconds since 2001),
// "updatesSkippedBuild".
//
// Threads: the main loop's thread; the transfers run on the transport's thread.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/base/PromptCenter.h"
#include "app/updates/UpdateFramework.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"

namespace nolt {

class Defaults;
class FileSystem;
class HTTPTransport;

class FeedUpdater final : public UpdateFramework {
public:
    // Puts a verified archive in place of the running copy.
    using Install =
        std::function<Task<std::expected<void, UpdateError>>(std::filesystem::path archive, UpdateItem item)>;

    struct Config {
        std::string feedURL;
        std::string publicKey;
        std::string currentVersion;
        std::string currentBuild;
        // Where verified downloads wait to be installed (created when missing).
        std::filesystem::path stagingFolder;
        // Puts the verified archive in place of the running copy.
        Install install;
        // Starts the new copy and quits this one.
        std::function<void()> relaunch;
    };

    static constexpr double checkInterval = 86'400;
    // After the delegate refuses an automatic check, the daily timer comes back no sooner than
    // this; the refusal's own retry (a grace period, an idle watch) usually asks again first.
    static constexpr double refusedCheckRetry = 3'600;
    static constexpr double requestTimeout = 30;

    // Everything given must outlive the updater.
    FeedUpdater(MainLoop& loop, HTTPTransport& transport, FileSystem& files, Defaults& defaults, PromptCenter& prompts,
                Config config);
    ~FeedUpdater() override;

    void setDelegate(Delegate& delegate) override { delegate_ = &delegate; }
    [[nodiscard]] std::expected<void, UpdateError> start() override;

    const Published<bool>& canCheckForUpdates() const override { return canCheck_; }
    const Published<std::optional<Timestamp>>& lastCheck() const override { return lastCheck_; }
    bool automaticallyChecks() const override;
    void setAutomaticallyChecks(bool on) override;
    bool automaticallyDownloads() const override;
    void setAutomaticallyDownloads(bool on) override;
    bool sessionInProgress() const override { return inProgress_; }

    void checkForUpdates() override { check(CheckKind::userInitiated); }
    void checkInBackground() override { check(CheckKind::background); }
    void dismissInstallation() override;
    bool installsItself() const override { return static_cast<bool>(config_.install); }
    Task<void> installOnQuit() override;
    std::optional<std::pair<std::string, std::string>> standardAlert(const UpdateError& error,
                                                                     bool userInitiated) const override;

    // The verified download that waits to be installed, if any.
    const std::optional<UpdateItem>& stagedItem() const { return staged_; }

private:
    struct Loaded {
        std::string body;
    };

    void check(CheckKind kind);
    void scheduleNextCheck();
    Task<void> cycle(CheckKind kind);
    Task<std::expected<Loaded, UpdateError>> load(std::string url);
    Task<std::expected<UpdateItem, UpdateError>> findUpdate(CheckKind kind);
    Task<std::expected<void, UpdateError>> downloadAndVerify(UpdateItem item);
    // Downloads, verifies and stages `item` unless it is staged already.
    Task<std::expected<void, UpdateError>> stage(UpdateItem item);
    Task<Choice> offer(UpdateItem item);
    Task<void> install(UpdateItem item);
    Task<void> end(std::optional<UpdateError> error);
    std::filesystem::path stagedPath(const UpdateItem& item) const;
    void removeStaged();

    MainLoop& loop_;
    HTTPTransport& transport_;
    FileSystem& files_;
    Defaults& defaults_;
    PromptCenter& prompts_;
    Config config_;
    Delegate* delegate_ = &Delegate::standIn();
    Published<bool> canCheck_{false};
    Published<std::optional<Timestamp>> lastCheck_;
    bool started_ = false;
    bool inProgress_ = false;
    std::optional<UpdateItem> staged_;
    // The staged update installs when the app quits.
    bool installOnQuit_ = false;
    MainLoop::TimerID nextCheck_ = 0;
    // When the delegate last refused an automatic check; none once a check ran since.
    std::optional<Timestamp> lastRefusal_;
    TaskScope tasks_;
};

}  // namespace nolt
