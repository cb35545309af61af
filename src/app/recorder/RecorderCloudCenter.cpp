/*
 * Receives recordings through a synced folder and imports them into the library, with control
 * split between a timed loop and the person's buttons. Both ways in meet in receive(), which holds
 * the busy flag around one cycle(); cycle() prepares the folder, keys and receiver, opens
 * envelopes, and leaves the captures to importReady(). Disk work is packed into small functions
 * that carry their own copies and run on a queue, while all published state is changed between
 * those waits. Since a wait lets the person switch handoff off, the switch is read again between
 * steps. Failures travel up as results and become the one error line in receive().
 */
#include "app/recorder/RecorderCloudCenter.h"

#include "app/recorder/CaptureInbox.h"

#include "core/async/Awaitables.h"
#include "handoff/CloudHandoff.h"
#include "handoff/CloudHandoffKeys.h"
#include "handoff/CloudHandoffLocation.h"

namespace nolt {

// Reads the saved choices but receives nothing; that needs start(). The two task scopes are kept
// apart for the switch: loop_ holds just the poll, so switching off can stop it without ending an
// open folder question in tasks_.
RecorderCloudCenter::RecorderCloudCenter(Services services)
    : services_(std::move(services)), preferencesPath_(services_.libraryRoot / "local" / "recorder-cloud.json"),
      inboxRoot_(inboxFolder(services_.libraryRoot)), loop_(services_.loop), tasks_(services_.loop) {
    // When the file cannot be read, the preferences keep their default value and the failure is
    // shown.
    auto loaded = CloudHandoffPreferences::load(services_.files, preferencesPath_);
    if (loaded) {
        preferences.set(std::move(*loaded));
    } else {
        error.set(handoffMessage(loaded.error()));
    }
}

RecorderCloudCenter::~RecorderCloudCenter() = default;

std::filesystem::path RecorderCloudCenter::inboxFolder(const std::filesystem::path& libraryRoot) {
    return CaptureInbox::folder(libraryRoot, "cloud");
}

// A folder saved as an empty string counts as none chosen, so an empty path is not handed on to be
// resolved.
std::optional<std::filesystem::path> RecorderCloudCenter::folder() const {
    const auto& chosen = preferences.get().folder;
    if (!chosen || chosen->empty()) return std::nullopt;
    return std::filesystem::path(*chosen);
}

// The file is written first and the value published only after that succeeds, so a refused write
// leaves the views and the running cycle with the old choices. The caller shows the failure.
std::expected<void, HandoffError> RecorderCloudCenter::save(const CloudHandoffPreferences& updated) {
    auto saved = updated.save(services_.files, preferencesPath_);
    if (!saved) return std::unexpected(saved.error());
    preferences.set(updated);
    return {};
}

// Asked again after waits, because setEnabled(false) can run while a cycle is suspended and an
// earlier reading of the switch is then out of date.
bool RecorderCloudCenter::stillOn() const { return preferences.get().enabled; }

// polling_ keeps this to one loop. Confirming another folder while handoff is already on comes
// through here too, and finds the loop running.
void RecorderCloudCenter::start() {
    if (!preferences.get().enabled || polling_) return;
    polling_ = true;
    loop_.spawn(pollLoop());
}

Task<void> RecorderCloudCenter::pollLoop() {
    for (;;) {
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
        co_await receive(ImportStart::arrival);
        // The pause counts from the end of a cycle, not its start: a cycle of 4 seconds puts the
        // next one 19 seconds after it began. A turn that receive() skips because something is
        // busy costs one such pause.
        co_await sleepFor(checkSeconds, MainLoop::Precision::precise);
        const bool stoppedAsleep = co_await cancelled();
        if (stoppedAsleep) co_return;
    }
}

void RecorderCloudCenter::chooseFolder() { tasks_.spawn(askForFolder()); }

Task<void> RecorderCloudCenter::askForFolder() {
    FilePanelRequest request{.kind = FilePanelRequest::Kind::chooseFolder,
                             .message = std::string(panelMessage),
                             .acceptLabel = std::string(panelButton),
                             .purpose = "syncedFolder"};
    if (const std::optional<std::filesystem::path> before = folder()) request.directory = *before;
    const std::optional<std::filesystem::path> chosen = co_await services_.panels.choose(std::move(request));
    if (chosen) keepFolder(*chosen);
}

// Changes the folder alone. The fingerprint confirmed before stays in the preferences, and that is
// what lets the next cycle notice a folder with another identity. The copy is taken after the
// panel closes, so a change made while it was open is kept.
void RecorderCloudCenter::keepFolder(const std::filesystem::path& chosen) {
    CloudHandoffPreferences updated = preferences.get();
    updated.folder = chosen.string();
    auto saved = save(updated);
    if (!saved) error.set(handoffMessage(saved.error()));
}

void RecorderCloudCenter::setEnabled(bool enabled) {
    if (enabled) {
        tasks_.spawn(enable());
        return;
    }
    CloudHandoffPreferences updated = preferences.get();
    updated.enabled = false;
    // Switching off takes effect once it is saved. If the write fails, the switch stays on and the
    // poll goes on with it.
    auto saved = save(updated);
    if (!saved) {
        error.set(handoffMessage(saved.error()));
        return;
    }
    // Ends the poll, and clearing the flag lets a later start() make a new one. A cycle begun by
    // checkNow() is in the other scope and ends at its next stillOn() check instead.
    loop_.stopAll();
    polling_ = false;
    status.set(std::string(statusOff));
}

// Shares the busy flag with receive(), so no cycle works on a folder while it is being confirmed.
// Each early return has to clear the flag, or later cycles and switch-ons would all return at
// once.
Task<void> RecorderCloudCenter::enable() {
    if (busy.get()) co_return;
    busy.set(true);
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) {
        error.set(message(CloudHandoffError::unavailable));
        busy.set(false);
        co_return;
    }
    FileSystem* const files = &services_.files;
    const std::filesystem::path path = *chosen;
    // Runs on the disk queue with its own copy of the path. The identity is made or found first,
    // then the folder is resolved; the fingerprint saved below comes from that result.
    auto identify = [files, path]() -> std::expected<CloudHandoffLocation, HandoffError> {
        auto made = CloudHandoffLocation::makeIdentity(*files, path);
        if (!made) return std::unexpected(made.error());
        return CloudHandoffLocation::resolve(*files, path);
    };
    auto location = co_await runOn(disk_, std::move(identify));
    if (!location) {
        error.set(handoffMessage(location.error()));
        busy.set(false);
        co_return;
    }
    // The keyring is touched after the folder has proved usable, so a bad folder leaves no new key
    // behind.
    auto keys = co_await CloudHandoffKeys::enable(services_.keys);
    if (!keys) {
        error.set(handoffMessage(keys.error()));
        busy.set(false);
        co_return;
    }
    // Copied after the waits, so that a folder kept in the meantime is not overwritten with an
    // older one.
    CloudHandoffPreferences updated = preferences.get();
    updated.enabled = true;
    updated.accountFingerprint = location->accountFingerprint;
    auto saved = save(updated);
    if (!saved) {
        error.set(handoffMessage(saved.error()));
        busy.set(false);
        co_return;
    }
    error.set(std::nullopt);
    status.set(std::string(statusReady));
    start();
    busy.set(false);
}

void RecorderCloudCenter::checkNow() {
    // Without this, importReady() would pass over the failed captures again. It helps even when a
    // cycle is already running and the new one returns at once, as the running cycle reads the
    // same set.
    failedImports_.clear();
    tasks_.spawn(receive(ImportStart::person));
}

Task<void> RecorderCloudCenter::receive(ImportStart start) {
    // Nothing waits between this check and setting the flag, so two callers on the loop cannot
    // both get through.
    if (!preferences.get().enabled || busy.get() || library->busy()) co_return;
    busy.set(true);
    std::optional<std::string> notice;
    bool waiting = false;
    auto ran = co_await cycle(notice, waiting, start);
    if (!ran) {
        error.set(handoffMessage(ran.error()));
    } else if (*ran) {
        // A finished cycle replaces the error line even with nothing to report, which clears an
        // old error. The status changes just when there is no notice.
        error.set(notice);
        if (!notice) status.set(std::string(waiting ? statusWaiting : statusReady));
    }
    busy.set(false);
}

// True when the cycle ran to its end; false when a switch-off, a backup or a stop ended it early,
// which leaves the status and the error as they are.
Task<std::expected<bool, HandoffError>> RecorderCloudCenter::cycle(std::optional<std::string>& notice, bool& waiting,
                                                                   ImportStart start) {
    const std::optional<std::filesystem::path> chosen = folder();
    if (!chosen) co_return handoffFailure(CloudHandoffError::unavailable);
    FileSystem* const files = &services_.files;
    const std::filesystem::path path = *chosen;
    auto resolve = [files, path] { return CloudHandoffLocation::resolve(*files, path); };
    auto location = co_await runOn(disk_, std::move(resolve));
    if (!location) co_return std::unexpected(location.error());
    // Stops a folder other than the confirmed one before the keys are read or anything in it is
    // opened.
    auto account = preferences.get().validateAccount(*location);
    if (!account) co_return std::unexpected(account.error());
    auto keys = co_await CloudHandoffKeys::readAll(services_.keys);
    if (!keys) co_return std::unexpected(keys.error());
    if (keys->empty()) co_return handoffFailure(CloudHandoffError::keyMissing);
    // Made by the first cycle that gets this far and kept from then on, so the plain pointer used
    // by the jobs below stays valid. It is made on the disk queue, as its own queue comes with it.
    if (!receiver_) {
        const Clock* const clock = &services_.loop.clock();
        const std::filesystem::path root = inboxRoot_;
        auto make = [files, root, clock] { return CloudCaptureReceiver::make(*files, root, *clock); };
        auto made = co_await runOn(disk_, std::move(make));
        if (!made) co_return std::unexpected(made.error());
        receiver_ = std::move(*made);
    }
    const bool stopped = co_await cancelled();
    if (stopped) co_return false;

    CloudCaptureReceiver* const receiver = receiver_.get();
    const CloudHandoffLocation place = *location;
    const std::vector<CloudHandoffKey> held = *keys;
    auto retry = [receiver, place, held] { return receiver->retryAcknowledgments(place, held); };
    auto retried = co_await runOn(receiver->queue(), std::move(retry));
    if (!retried) co_return std::unexpected(retried.error());
    std::vector<std::string> problems = *retried;
    // Receipt requests wait until no earlier acknowledgment has a problem. Of several problems the
    // first is shown, since there is one error line.
    if (problems.empty()) {
        auto answer = [receiver, place, held] { return receiver->answerReceiptRequests(place, held); };
        problems = co_await runOn(receiver->queue(), std::move(answer));
    }
    if (!problems.empty()) notice = problems.front();
    const double now = services_.loop.clock().now().unixSeconds();
    // Stale receipt files are tidied on a later cycle when this one fails.
    auto tidy = [receiver, place, now] { (void)receiver->removeStaleReceipts(place, now); };
    co_await runOn(receiver->queue(), std::move(tidy));

    auto list = [receiver, place] { return receiver->incoming(place); };
    auto envelopes = co_await runOn(receiver->queue(), std::move(list));
    if (!envelopes) co_return std::unexpected(envelopes.error());
    for (const std::filesystem::path& envelope : *envelopes) {
        if (!stillOn()) co_return false;
        const bool stop = co_await cancelled();
        if (stop) co_return false;
        auto open = [receiver, envelope, place, held] { return receiver->receive(envelope, place, held); };
        auto opened = co_await runOn(receiver->queue(), std::move(open));
        if (opened) continue;
        // An envelope still downloading is left for a later cycle and is no error. Other failures
        // do not stop the loop, and the last one is kept: if two envelopes fail and a third is
        // downloading, the second failure is shown and the status line stays as it was.
        const auto* cloud = std::get_if<CloudHandoffError>(&opened.error());
        if (cloud && *cloud == CloudHandoffError::downloading) {
            waiting = true;
        } else {
            notice = handoffMessage(opened.error());
        }
    }
    // Runs even when no envelope was opened, because captures may be left over from a cycle that
    // ended early.
    auto imported = co_await importReady(place, held, notice, start);
    co_return imported;
}

// Takes each capture through import, flush and receipt in that order. A run cut short after the
// import loses nothing: the next one finds the meeting, skips the import and goes on with the
// flush.
Task<std::expected<bool, HandoffError>> RecorderCloudCenter::importReady(const CloudHandoffLocation& location,
                                                                         const std::vector<CloudHandoffKey>& keys,
                                                                         std::optional<std::string>& notice,
                                                                         ImportStart start) {
    CloudCaptureReceiver* const receiver = receiver_.get();
    auto readCaptures = [receiver] { return receiver->readyCaptures(); };
    auto ready = co_await runOn(receiver->queue(), readCaptures);
    if (!ready) co_return std::unexpected(ready.error());
    for (const CloudReceivedCapture& received : *ready) {
        if (!stillOn() || library->busy()) co_return false;
        const bool stopped = co_await cancelled();
        if (stopped) co_return false;
        // A capture from another folder identity stays in the inbox, as its receipt does not
        // belong in the folder now in use.
        if (received.accountFingerprint != location.accountFingerprint) continue;
        const std::optional<UUID> captureID = received.capture.captureId();
        if (!captureID || failedImports_.contains(*captureID)) continue;
        std::optional<UUID> meeting = library->meetingWith(*captureID, received.contentSHA256);
        if (!meeting) {
            const std::filesystem::path bundle = received.capture.directory();
            co_await library->import(bundle, start);
            meeting = library->meetingWith(*captureID, received.contentSHA256);
        }
        // The library is asked again instead of the import reporting back, so a missing meeting is
        // what counts as failure. The id is remembered to keep the poll from trying it every 15
        // seconds.
        if (!meeting) {
            failedImports_.insert(*captureID);
            notice = std::string(attentionNotice);
            continue;
        }
        if (!stillOn()) co_return false;
        FileSystem* const files = &services_.files;
        const std::vector<std::filesystem::path> paths = library->durableFiles(*meeting);
        const std::filesystem::path root = services_.libraryRoot;
        // Has to succeed before the receipt is written; otherwise a power cut could leave a
        // receipt for a meeting whose files never reached the disk.
        auto flush = [files, paths, root] { return CloudHandoff::makeImportDurable(*files, paths, root); };
        auto durable = co_await runOn(disk_, std::move(flush));
        if (!durable) co_return std::unexpected(durable.error());
        if (!stillOn()) co_return false;
        const UUID id = *captureID;
        const UUID meetingID = *meeting;
        const CloudHandoffLocation place = location;
        const std::vector<CloudHandoffKey> held = keys;
        auto acknowledge = [receiver, id, meetingID, place, held] {
            return receiver->acknowledge(id, meetingID, place, held);
        };
        auto acknowledged = co_await runOn(receiver->queue(), std::move(acknowledge));
        // Unlike a failed import, a failed flush or receipt ends the whole run. The captures not
        // yet acknowledged are taken up by a later cycle.
        if (!acknowledged) co_return std::unexpected(acknowledged.error());
    }
    co_return true;
}

}  // namespace nolt
