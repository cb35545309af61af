// The first run's one owner: it loads the onboarding record of the library
// ("local/onboarding.json", else its backup "local/onboarding.backup.json"), publishes it, runs
// each event through OnboardingFlow::reduce and saves what changed (the previous file kept as
// the backup), and opens the demo meeting: the one it installed before while the library still
// holds it, else a new one with the recording that ships beside the program, whose failure it
// keeps as `demoError`; and it answers which meetings are the demos (DemoMeetings).
//
// A library with no record gets a fresh one once the store has loaded: done when the library
// already holds a meeting or recording setup was seen ("hasSeenRecordingSetup"), else the
// welcome screen. Until then, and for a file that exists but cannot be read, the stage is done,
// so an existing user never sees the welcome screen again. Demo identifiers whose meetings are
// gone are forgotten at that point, without a save of their own. Save failures are ignored:
// the published record keeps the change and the next save writes it.
//
// Threads: the main thread (the store's). The services must outlive it.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/onboarding/OnboardingFlow.h"
#include "app/people/DemoMeetings.h"
#include "app/store/MeetingStore.h"
#include "core/async/MainLoop.h"
#include "core/files/FileSystem.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class OnboardingController final : public DemoMeetings {
public:
    static constexpr std::string_view fileName = "onboarding.json";
    static constexpr std::string_view backupName = "onboarding.backup.json";

    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        FileSystem& files;
        // Where "hasSeenRecordingSetup" is kept.
        const Defaults& defaults;
        // The running program's folder, beside which the demo recording ships
        // (DemoMeeting::bundledAudio).
        std::filesystem::path programFolder;
    };

    explicit OnboardingController(Services services);
    OnboardingController(const OnboardingController&) = delete;
    OnboardingController& operator=(const OnboardingController&) = delete;

    const Published<OnboardingState>& state() const { return state_; }
    // The last failure to open the demo meeting, in the error's own sentence.
    const Published<std::optional<std::string>>& demoError() const { return demoError_; }
    std::set<UUID> demoMeetingIDs() const override;
    // The newest recorded demo meeting that the store still holds, else a demo installed before
    // its id was recorded.
    std::optional<UUID> demoMeetingID() const;

    void send(const OnboardingFlow::Event& event);
    // Selects the demo meeting, installing one when none is left; its identifier, or none after
    // a failure (then `demoError` says why).
    std::optional<UUID> openDemo();

private:
    void load();
    // Forgets demo meetings the library no longer holds; a fresh record gets its stage.
    void settle(bool fresh);
    void save(const OnboardingState& state);
    std::filesystem::path localFolder() const;

    Services services_;
    Published<OnboardingState> state_;
    Published<std::optional<std::string>> demoError_;
    bool settled_ = false;
    Subscriptions waiting_;
};

}  // namespace nolt
