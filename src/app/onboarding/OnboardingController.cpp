/*
 * Keeps the onboarding record in memory and on disk. Construction loads it, and once the store has
 * finished loading, settle checks it against the library's meetings. Events then go through send,
 * which reduces, publishes and saves. openDemo uses send too, so the demo's id, the end of the
 * welcome screen and the start of the tour are saved in one write. What settle changes reaches the
 * disk with the next event that alters the record.
 */
#include "app/onboarding/OnboardingController.h"

#include <algorithm>

#include "app/onboarding/DemoMeeting.h"
#include "app/pipeline/RecordingChoice.h"

namespace nolt {

namespace {

constexpr std::uint64_t maxFileBytes = 1 << 20;

// Gives none for a missing file and for a damaged one alike; load tells them apart with its own
// exists check.
std::optional<OnboardingState> readState(FileSystem& files, const std::filesystem::path& file) {
    const std::expected<std::string, FileError> bytes = files.readFile(file, maxFileBytes);
    if (!bytes) return std::nullopt;
    std::expected<OnboardingState, JSONError> state = OnboardingState::decoded(*bytes);
    if (!state) return std::nullopt;
    return std::move(*state);
}

}  // namespace

OnboardingController::OnboardingController(Services services) : services_(std::move(services)) { load(); }

std::filesystem::path OnboardingController::localFolder() const { return services_.store.root() / "local"; }

void OnboardingController::load() {
    const std::filesystem::path file = localFolder() / fileName;
    std::optional<OnboardingState> stored = readState(services_.files, file);
    if (!stored) stored = readState(services_.files, localFolder() / backupName);
    // Fresh needs both: nothing decoded and no main file. A damaged onboarding.json without a
    // usable backup is not fresh, so its stage stays done.
    const bool fresh = !stored && !services_.files.exists(file);
    // A file that cannot be read never brings back the welcome screen; with no file at all,
    // whether this person is new is known once the library has loaded.
    state_.set(stored.value_or(OnboardingState{.stage = OnboardingState::Stage::done}));
    if (!services_.store.loading().get()) {
        settle(fresh);
        return;
    }
    waiting_ += services_.store.loading().observe([this, fresh] {
        // Observers can run more than once; settled_ keeps a later run from choosing a fresh
        // record's stage again.
        if (services_.store.loading().get() || settled_) return;
        settle(fresh);
    });
}

void OnboardingController::settle(bool fresh) {
    settled_ = true;
    OnboardingState state = state_.get();
    std::erase_if(state.demoMeetingIDs, [this](const UUID& id) { return !services_.store.meeting(id); });
    // The tour explains the demo meeting, so it ends when no recorded demo is left.
    if (state.tourStep && state.demoMeetingIDs.empty()) state.tourStep.reset();
    if (fresh) {
        const bool seenSetup = services_.defaults.get<bool>(RecordingChoiceStore::hasSeenSetupKey).value_or(false);
        const bool empty = services_.store.meetings().get().empty();
        state.stage = empty && !seenSetup ? OnboardingState::Stage::welcome : OnboardingState::Stage::done;
    }
    state_.set(std::move(state));
}

std::set<UUID> OnboardingController::demoMeetingIDs() const {
    const std::vector<UUID>& ids = state_.get().demoMeetingIDs;
    return {ids.begin(), ids.end()};
}

std::optional<UUID> OnboardingController::demoMeetingID() const {
    const std::vector<UUID>& ids = state_.get().demoMeetingIDs;
    // reduce appends new ids at the end, so searching from the back finds the newest one still in
    // the store.
    const auto found = std::find_if(ids.rbegin(), ids.rend(),
                                    [this](const UUID& id) { return services_.store.meeting(id) != nullptr; });
    if (found != ids.rend()) return *found;
    // A demo installed before its id was recorded is known by its recording.
    for (const Meeting& meeting : services_.store.meetings().get()) {
        if (DemoMeeting::isDemo(meeting, {})) return meeting.id;
    }
    return std::nullopt;
}

void OnboardingController::send(const OnboardingFlow::Event& event) {
    OnboardingState next = OnboardingFlow::reduce(state_.get(), event, services_.loop.clock().now());
    // An unchanged record is neither published nor written, so the backup isn't replaced by a copy
    // of the current file.
    if (next == state_.get()) return;
    state_.set(next);
    save(next);
}

void OnboardingController::save(const OnboardingState& state) {
    FileSystem& files = services_.files;
    const std::filesystem::path folder = localFolder();
    if (!files.exists(folder)) {
        if (!files.createFolder(folder)) return;
    }
    const std::filesystem::path file = folder / fileName;
    const std::expected<std::string, FileError> previous = files.readFile(file, maxFileBytes);
    // Only a record that decodes becomes the backup, so a damaged main file can't overwrite the
    // last good copy. When the backup can't be written, the main file is left as it was.
    if (previous && OnboardingState::decoded(*previous)) {
        if (!files.replaceAtomically(folder / backupName, *previous)) return;
    }
    (void)files.replaceAtomically(file, state.encoded());
}

std::optional<UUID> OnboardingController::openDemo() {
    demoError_.set(std::nullopt);
    if (const std::optional<UUID> existing = demoMeetingID()) {
        services_.store.select(*existing);
        // Sent for a known demo too: it restarts the tour at its first card, and it records the id
        // of a demo that was found by its recording.
        send(OnboardingFlow::Event::demoCreated(*existing));
        return existing;
    }
    const std::optional<std::filesystem::path> audio =
        DemoMeeting::bundledAudio(services_.files, services_.programFolder);
    std::expected<Meeting, std::string> installed =
        DemoMeeting::install(services_.store, services_.files, audio, services_.loop.clock().now());
    if (!installed) {
        demoError_.set(std::move(installed.error()));
        return std::nullopt;
    }
    send(OnboardingFlow::Event::demoCreated(installed->id));
    services_.store.select(installed->id);
    return installed->id;
}

}  // namespace nolt
