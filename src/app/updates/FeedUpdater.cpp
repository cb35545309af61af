/*
 * Runs one update cycle at a time as a chain of coroutines in tasks_. Both the daily timer and the
 * person's request enter through check(), which asks the delegate, dates the check and spawns
 * cycle(); that goes through findUpdate(), stage() and offer() to install() or to a later
 * installOnQuit(). Failures travel back as UpdateError values to end(), which shows them and
 * reopens the way for the next check. staged_ and installOnQuit_ carry a verified download from
 * one cycle to the next, and removeStaged() clears both. Nothing is checked before start() has
 * succeeded.
 */
#include "app/updates/FeedUpdater.h"

#include "app/settings/UpdateSettings.h"
#include "app/updates/UpdateSignature.h"
#include "core/async/Awaitables.h"
#include "core/base/SHA256.h"
#include "core/files/FileSystem.h"
#include "platform/defaults/Defaults.h"
#include "platform/http/HTTPTransport.h"

namespace nolt {

namespace {

// These names are the stored form of the person's choices: renaming one makes the value saved
// under the old name unreadable, so the default applies again.
constexpr std::string_view automaticallyCheckKey = "updatesAutomaticallyCheck";
constexpr std::string_view automaticallyDownloadKey = "updatesAutomaticallyDownload";
constexpr std::string_view lastCheckKey = "updatesLastCheck";
constexpr std::string_view skippedBuildKey = "updatesSkippedBuild";

// Keeps the transport's own code under the network domain. Callers attach the result as the cause
// of a framework error, so the general message and the connection detail travel together.
UpdateError networkError(const HTTPError& error) {
    return UpdateError{UpdateError::Domain::network, error.transportCode, error.message(), {}};
}

std::shared_ptr<const UpdateError> shared(UpdateError error) {
    return std::make_shared<const UpdateError>(std::move(error));
}

}  // namespace

// Brings back the date of the last check, so the daily interval runs on across launches instead of
// starting anew. No timer is armed and no request is sent until start().
FeedUpdater::FeedUpdater(MainLoop& loop, HTTPTransport& transport, FileSystem& files, Defaults& defaults,
                         PromptCenter& prompts, Config config)
    : loop_(loop), transport_(transport), files_(files), defaults_(defaults), prompts_(prompts),
      config_(std::move(config)), tasks_(loop) {
    if (std::optional<double> last = defaults_.get<double>(lastCheckKey)) lastCheck_.set(Timestamp(*last));
}

FeedUpdater::~FeedUpdater() {
    // The timer's callback captures this, so it must not fire after the updater is gone.
    if (nextCheck_) loop_.cancel(nextCheck_);
}

std::expected<void, UpdateError> FeedUpdater::start() {
    // Mode 0700 keeps other accounts out of the folder where verified archives wait. If it can't
    // be made, started_ stays false, so check() returns at once and no timer is armed.
    if (std::expected<void, FileError> made = files_.createFolderDurably(config_.stagingFolder, 0700); !made) {
        return std::unexpected(UpdateError::framework(UpdateError::installFailed, made.error().message()));
    }
    // Must be set before scheduleNextCheck(), which arms nothing while it is false.
    started_ = true;
    canCheck_.set(true);
    scheduleNextCheck();
    return {};
}

bool FeedUpdater::automaticallyChecks() const { return defaults_.get<bool>(automaticallyCheckKey).value_or(true); }

void FeedUpdater::setAutomaticallyChecks(bool on) {
    defaults_.set(automaticallyCheckKey, on);
    // Switching off cancels the waiting timer; switching on arms it, due at once if the last check
    // is a day old or more.
    scheduleNextCheck();
}

// Read from the defaults whenever asked and not cached, so cycle() goes by the switch as it stands
// once the update has been found.
bool FeedUpdater::automaticallyDownloads() const {
    return defaults_.get<bool>(automaticallyDownloadKey).value_or(false);
}

void FeedUpdater::setAutomaticallyDownloads(bool on) { defaults_.set(automaticallyDownloadKey, on); }

// Replaces the waiting timer with one computed from the stored dates, so it can be called after
// any change. With the last check 80,000 s ago the wait is 86,400 - 80,000 = 6,400 s; with no
// earlier check, or one more than a day old, it is 0. A refusal 600 s ago raises a shorter wait to
// 3,600 - 600 = 3,000 s.
void FeedUpdater::scheduleNextCheck() {
    if (nextCheck_) loop_.cancel(std::exchange(nextCheck_, 0));
    if (!started_ || !automaticallyChecks()) return;
    const double now = loop_.clock().now().secondsSinceReferenceDate();
    double wait = 0;
    if (const std::optional<Timestamp>& last = lastCheck_.get()) {
        wait = std::max(0.0, last->secondsSinceReferenceDate() + checkInterval - now);
    }
    // A refused check leaves no date behind: without this pause the timer would fall due again
    // at once and ask the delegate over and over.
    if (lastRefusal_) wait = std::max(wait, lastRefusal_->secondsSinceReferenceDate() + refusedCheckRetry - now);
    nextCheck_ = loop_.after(wait, MainLoop::Precision::coarse, [this] {
        // This timer has fired, so its id is cleared before check() or scheduleNextCheck() could
        // cancel it.
        nextCheck_ = 0;
        if (automaticallyChecks()) checkInBackground();
        scheduleNextCheck();
    });
}

// The single entry to a cycle. It does nothing before start() or while a cycle runs. A refusal
// goes to cycleFinished() without end(), so nothing is shown from here, and the date of the last
// check stays as it was; for a background check it also starts the refusal pause.
void FeedUpdater::check(CheckKind kind) {
    if (!started_ || inProgress_) return;
    if (std::optional<UpdateError> refused = delegate_->mayCheck(kind)) {
        if (kind == CheckKind::background) {
            lastRefusal_ = loop_.clock().now();
            scheduleNextCheck();
        }
        delegate_->cycleFinished(refused);
        return;
    }
    // Set before the cycle is spawned, so a second request can't start another one beside it.
    inProgress_ = true;
    canCheck_.set(false);
    // Dated before the cycle starts, so that the daily timer, re-armed here, counts from this
    // check whoever asked for it.
    const Timestamp now = loop_.clock().now();
    lastCheck_.set(now);
    defaults_.set(lastCheckKey, now.secondsSinceReferenceDate());
    lastRefusal_.reset();
    scheduleNextCheck();
    tasks_.spawn(cycle(kind));
}

// A background check with automatic downloads on, in a copy that installs itself, stages the
// update for the quit and asks nothing. The person's check downloads first and then offers. Any
// other background check offers first and downloads after the person chooses to install.
Task<void> FeedUpdater::cycle(CheckKind kind) {
    std::expected<UpdateItem, UpdateError> found = co_await findUpdate(kind);
    if (!found) {
        co_await end(found.error());
        co_return;
    }
    const UpdateItem item = *found;
    const bool unattended = kind == CheckKind::background && automaticallyDownloads() && installsItself();
    // The person's check shows a verified download; a background one downloads only what the
    // person allowed.
    const bool downloadFirst = unattended || kind == CheckKind::userInitiated;
    if (downloadFirst) {
        std::expected<void, UpdateError> staged = co_await stage(item);
        if (!staged) {
            co_await end(staged.error());
            co_return;
        }
    }
    if (unattended) {
        // Set after stage() has succeeded, so the flag never stands without a staged item;
        // installOnQuit() relies on the pair.
        installOnQuit_ = true;
        delegate_->willInstallOnQuit(item);
        co_await end(std::nullopt);
        co_return;
    }
    const Choice choice = co_await offer(item);
    delegate_->choice(choice);
    if (choice == Choice::skip) {
        // Background checks hand this build to UpdateFeed::newest as the skipped one. The person's
        // own check ignores it, so a skipped version can be offered again on request.
        defaults_.set(skippedBuildKey, item.build);
        removeStaged();
    }
    if (choice == Choice::install) {
        if (!downloadFirst) {
            std::expected<void, UpdateError> staged = co_await stage(item);
            if (!staged) {
                co_await end(staged.error());
                co_return;
            }
        }
        // The callback holds its own copy of the item, because it may run long after this
        // coroutine has ended. A postponed installation falls through to the end() below and later
        // runs as a task of its own.
        const bool postponed = delegate_->shouldPostponeRelaunch([this, item] { tasks_.spawn(install(item)); });
        if (!postponed) {
            // The cycle is reported finished before the installation starts; install() then
            // reports its failures itself, through aborted() and showError().
            co_await end(std::nullopt);
            co_await install(item);
            co_return;
        }
    }
    co_await end(std::nullopt);
}

// An item equal to the staged one is not downloaded again, and the delegate's staged() is not
// repeated; an installOnQuit_ set earlier stays set. A failure is told to aborted() here and shown
// later by end().
Task<std::expected<void, UpdateError>> FeedUpdater::stage(UpdateItem item) {
    if (staged_ && *staged_ == item) co_return std::expected<void, UpdateError>{};
    std::expected<void, UpdateError> downloaded = co_await downloadAndVerify(item);
    if (!downloaded) {
        delegate_->aborted(downloaded.error());
        co_return downloaded;
    }
    staged_ = item;
    delegate_->staged(item);
    co_return downloaded;
}

// Closes a cycle. Finding no newer version arrives here as an error too, with the code noUpdate.
// The message is awaited first, so no new check can start while it is on screen, and
// cycleFinished() comes last, when the updater already counts as idle.
Task<void> FeedUpdater::end(std::optional<UpdateError> error) {
    if (error) {
        const UpdateError shown = *error;
        co_await delegate_->showError(shown);
    }
    inProgress_ = false;
    canCheck_.set(true);
    delegate_->cycleFinished(error);
}

Task<std::expected<FeedUpdater::Loaded, UpdateError>> FeedUpdater::load(std::string url) {
    HTTPRequest request;
    request.url = std::move(url);
    request.requestTimeout = requestTimeout;
    // Four times the request timeout: 30 s for the request, 120 s for the whole transfer.
    request.resourceTimeout = requestTimeout * 4;
    // The feed and its signature are loaded one after the other; a cached older copy of either
    // would not match the other.
    request.headers.add("Cache-Control", "no-cache");
    std::expected<HTTPResponse, HTTPError> response = co_await transport_.send(std::move(request));
    if (!response) {
        co_return std::unexpected(UpdateError::framework(UpdateError::feedLoadFailed,
                                                         "The update list could not be loaded.",
                                                         shared(networkError(response.error()))));
    }
    // Any status but 200 is a failure, even another success code, so that no other body is taken
    // for the feed or its signature.
    if (response->status != 200) {
        co_return std::unexpected(
            UpdateError::framework(UpdateError::feedLoadFailed,
                                   "The update list could not be loaded (" + std::to_string(response->status) + ")"));
    }
    co_return Loaded{std::move(response->body)};
}

Task<std::expected<UpdateItem, UpdateError>> FeedUpdater::findUpdate(CheckKind kind) {
    std::optional<std::string> override = delegate_->feedOverride();
    const std::string feedURL = override.value_or(config_.feedURL);
    std::expected<Loaded, UpdateError> feed = co_await load(feedURL);
    if (!feed) co_return std::unexpected(feed.error());
    // Derived from the address actually used, so an override brings its own signature address. The
    // key stays the configured one.
    std::expected<Loaded, UpdateError> signature = co_await load(UpdateSettings::signatureURL(feedURL));
    if (!signature) co_return std::unexpected(signature.error());
    if (!UpdateSignature::verify(config_.publicKey, feed->body, signature->body)) {
        co_return std::unexpected(UpdateError::framework(UpdateError::signatureFailed,
                                                         "The update list's signature does not match its key."));
    }
    std::optional<std::vector<UpdateItem>> items = UpdateFeed::parse(feed->body);
    if (!items)
        co_return std::unexpected(
            UpdateError::framework(UpdateError::feedUnreadable, "The update list is not readable."));
    const std::set<std::string> channels = delegate_->allowedChannels();
    const std::optional<std::string> skipped =
        kind == CheckKind::background ? defaults_.get<std::string>(skippedBuildKey) : std::nullopt;
    std::optional<UpdateItem> newest = UpdateFeed::newest(*items, config_.currentBuild, channels, skipped);
    if (!newest)
        co_return std::unexpected(UpdateError::framework(UpdateError::noUpdate, "No newer version is published."));
    co_return *newest;
}

// Downloads to a ".partial" name and renames it once length and digest match, so a file under the
// final name has passed both checks. The earlier staged update is removed first, and is gone even
// if this download fails.
Task<std::expected<void, UpdateError>> FeedUpdater::downloadAndVerify(UpdateItem item) {
    removeStaged();
    const std::filesystem::path file = stagedPath(item);
    const std::filesystem::path partial = file.string() + ".partial";
    (void)files_.removeFile(partial);
    HTTPRequest request;
    request.url = item.url;
    request.requestTimeout = requestTimeout;
    std::expected<HTTPDownloadResult, HTTPError> downloaded =
        co_await transport_.download(std::move(request), partial, 0, [](const HTTPDownloadProgress&) {});
    // Every failure after the download leaves through here, so no partial file stays behind.
    auto failed = [&](int code, std::string description, std::shared_ptr<const UpdateError> cause = {}) {
        (void)files_.removeFile(partial);
        return std::unexpected(UpdateError::framework(code, std::move(description), std::move(cause)));
    };
    if (!downloaded) {
        const HTTPError& error = downloaded.error();
        if (error.kind == HTTPError::Kind::httpStatus) {
            co_return failed(UpdateError::downloadFailed,
                             "The update could not be downloaded (" + std::to_string(error.statusCode) + ")");
        }
        co_return failed(UpdateError::downloadFailed, "The update could not be downloaded.",
                         shared(networkError(error)));
    }
    std::expected<FileStatus, FileError> status = files_.status(partial);
    // Comparing the length first costs no reading and tells a cut-off transfer apart from altered
    // content, which the digest finds.
    if (!status || status->size != item.length) {
        co_return failed(UpdateError::unpackFailed, "The downloaded update is incomplete.");
    }
    std::expected<SHA256::Digest, FileError> digest = files_.sha256OfFile(partial);
    // Compared as text, so the feed must spell the digest exactly as SHA256::hex does.
    if (!digest || SHA256::hex(*digest) != item.sha256) {
        co_return failed(UpdateError::validationFailed, "The downloaded update does not match the signed update list.");
    }
    if (std::expected<void, FileError> moved = files_.rename(partial, file); !moved) {
        co_return failed(UpdateError::installFailed, moved.error().message());
    }
    co_return std::expected<void, UpdateError>{};
}

Task<UpdateFramework::Choice> FeedUpdater::offer(UpdateItem item) {
    Prompt prompt{.kind = Prompt::Kind::alert,
                  .title = "Nolt " + item.version + " is ready to install",
                  .message = "You have Nolt " + config_.currentVersion + ". Install it now? Nolt restarts to finish." +
                             (item.notes.empty() ? std::string() : "\n\n" + item.notes)};
    prompt.buttons = {{"Install and Restart", PromptButton::Role::primary},
                      {"Skip This Version", PromptButton::Role::normal},
                      {"Not Now", PromptButton::Role::cancel}};
    // The answer is an index into the buttons above: 0 installs, 1 skips, and whatever else counts
    // as "Not Now". Reordering the buttons means changing these numbers too.
    constexpr std::size_t dismissed = 2;
    const std::size_t chosen = co_await prompts_.ask(Question<std::size_t>(std::move(prompt), dismissed));
    if (chosen == 0) co_return Choice::install;
    if (chosen == 1) co_return Choice::skip;
    co_return Choice::dismiss;
}

Task<void> FeedUpdater::install(UpdateItem item) {
    // A postponed installation may run after the staged update was removed or replaced by another;
    // it then ends without a word.
    if (!staged_ || *staged_ != item) co_return;
    delegate_->willInstall(item);
    // Without a way to put the update in place, saying so keeps the verified download; removing
    // it and restarting would lose the update while looking like success.
    std::expected<void, UpdateError> installed = std::unexpected(UpdateError::framework(
        UpdateError::installFailed, "This copy of Nolt can't install updates itself. The verified update is in " +
                                        stagedPath(item).parent_path().string() + "."));
    if (config_.install) {
        const std::filesystem::path archive = stagedPath(item);
        installed = co_await config_.install(archive, item);
    }
    if (!installed) {
        const UpdateError failure = installed.error();
        delegate_->aborted(failure);
        co_await delegate_->showError(failure);
        co_return;
    }
    removeStaged();
    // Work may have begun while the copy was put in place: the restart is asked about again, so
    // that it waits for idleness instead of being refused and never tried again.
    auto relaunch = [this] {
        delegate_->willRelaunch();
        if (config_.relaunch) config_.relaunch();
    };
    const bool postponed = delegate_->shouldPostponeRelaunch(relaunch);
    if (!postponed) relaunch();
}

void FeedUpdater::dismissInstallation() {
    tasks_.stopAll();
    removeStaged();
}

// Acts when an unattended cycle staged the update for the quit; otherwise it returns at once.
// Unlike install() it neither asks about postponing nor relaunches.
Task<void> FeedUpdater::installOnQuit() {
    if (!installOnQuit_ || !staged_ || !config_.install) co_return;
    const UpdateItem item = *staged_;
    delegate_->willInstall(item);
    const std::filesystem::path archive = stagedPath(item);
    std::expected<void, UpdateError> installed = co_await config_.install(archive, item);
    // Nobody is asked any more: the failure is kept for the log, the copy stays as it was and
    // the next launch checks again.
    if (!installed) {
        delegate_->aborted(installed.error());
        co_return;
    }
    removeStaged();
}

// Gives a title and text for one case, the person's own check that found nothing newer. Every
// other error yields nullopt, which leaves the wording to the caller.
std::optional<std::pair<std::string, std::string>> FeedUpdater::standardAlert(const UpdateError& error,
                                                                              bool userInitiated) const {
    if (!userInitiated || error.domain != UpdateError::Domain::framework || error.code != UpdateError::noUpdate) {
        return std::nullopt;
    }
    return std::pair<std::string, std::string>("You're up to date",
                                               "Nolt " + config_.currentVersion + " is the newest version available.");
}

// The build alone names the file: build "412" waits as "Nolt-412.update", and downloads as
// "Nolt-412.update.partial".
std::filesystem::path FeedUpdater::stagedPath(const UpdateItem& item) const {
    return config_.stagingFolder / ("Nolt-" + item.build + ".update");
}

void FeedUpdater::removeStaged() {
    // The path is worked out from staged_, so the file goes before the item is reset.
    if (staged_) (void)files_.removeFile(stagedPath(*staged_));
    staged_.reset();
    installOnQuit_ = false;
}

}  // namespace nolt
