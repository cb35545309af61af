// The audio check of `checkSeconds`: a test recording of both sources into a private temporary
// folder, with a countdown and the live health while it runs, judged into a
// CaptureDiagnosticReport; a passed check is remembered as the receipt. Also plays back a test
// track and throws a whole result away. Folders that runs ended without a discard left behind
// (a crash, a kill) are removed by removeLeftovers(), which the app calls once at launch.
//
// The app model owns one, refuses run() while a recording or processing goes on (the
// `busy` service), and sets `requestStop` from the stop buttons and from quitting.
//
// Threads: main thread only. Its tasks run in its own scope: destroying the check destroys
// them without resuming them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/base/Published.h"
#include "app/capture/AudioCheckFolder.h"
#include "app/capture/AudioCheckReceipt.h"
#include "app/capture/CaptureDiagnosticReport.h"
#include "app/pipeline/AudioCheckSession.h"
#include "app/pipeline/AudioCheckTrackProbe.h"
#include "core/async/MainLoop.h"
#include "core/async/TaskScope.h"
#include "core/base/Clock.h"
#include "core/capture/CaptureHealth.h"
#include "core/files/FileSystem.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioRoute.h"
#include "platform/defaults/Defaults.h"

namespace nolt {

class AudioCheck {
public:
    static constexpr int checkSeconds = 8;
    // How long after a track's length its playback is ended.
    static constexpr double playbackTail = 0.2;

    struct Services {
        MainLoop& loop;
        FileSystem& files;
        Defaults& defaults;
        const Clock& clock;
        // Where the check folders go (AudioCheckFolder::temporaryFolder() in the app).
        std::filesystem::path temporary;
        // True while a recording starts, runs or stops, or a meeting is processed.
        std::function<bool()> busy;
        // Reads the current route again (and publishes it as the model's route).
        std::function<AudioRoute()> refreshRoute;
        // A capture run recording into the given folder.
        std::function<std::unique_ptr<AudioCheckSession>(const std::filesystem::path&)> makeSession;
        std::function<std::unique_ptr<AudioPlayer>()> makePlayer;
        AudioCheckTrackProbe probe;
        // This build's fingerprint (AudioCheckStore::currentExecutableFingerprint), once known.
        std::function<std::optional<std::string>()> fingerprint;
    };

    AudioCheck(Services services, std::optional<AudioCheckReceipt> receipt);
    AudioCheck(const AudioCheck&) = delete;
    AudioCheck& operator=(const AudioCheck&) = delete;

    Published<bool> running{false};
    Published<int> secondsRemaining{0};
    Published<std::optional<CaptureHealth>> health;
    Published<std::optional<CaptureDiagnosticReport>> report;
    Published<std::optional<AudioArtifact::Source>> playingSource;
    Published<std::optional<std::string>> error;
    Published<std::optional<AudioCheckReceipt>> receipt;
    // Ends a running check at the end of its current second.
    bool requestStop = false;

    // Removes the check folders earlier runs left in the temporary folder; how many went.
    int removeLeftovers();
    // Runs one check to its end; refused silently while busy or while a check runs.
    Task<void> run();
    // Clears the result and its folder; during a check, once the check has ended.
    void discard();
    // Removes this check's recordings at once, even during a check: the app is ending, and its
    // own lock would keep the sweep at quit from taking them.
    void removeRecordings();
    // Plays the test track of `source`, or stops it when it is the one playing.
    void playTrack(const AudioArtifact::Source& source);
    // The build's fingerprint is read on a worker at launch: a check that passed before it was
    // known is remembered now, as of when it ended, even if its result was discarded since.
    void fingerprintKnown();
    // Forgets the receipt, and a passed check still waiting for the fingerprint.
    void forgetReceipt();

private:
    void finish();
    void stopPlayback();
    Task<void> playUntilEnd(std::filesystem::path file, AudioArtifact::Source source, std::uint64_t generation);

    struct Unremembered {
        CaptureDiagnosticReport report;
        Timestamp endedAt;
    };

    Services services_;
    // A passed check that ended before the fingerprint was known.
    std::optional<Unremembered> unremembered_;
    std::optional<AudioCheckFolder::Folder> folder_;
    bool discardWhenDone_ = false;
    std::shared_ptr<AudioPlayer> player_;
    // Counts playbacks, so a late end of an earlier one changes nothing.
    std::uint64_t playback_ = 0;
    TaskScope tasks_;
};

}  // namespace nolt
