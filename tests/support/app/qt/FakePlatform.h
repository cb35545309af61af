// The platform layers of the desktop app as fakes, for building its real composition in a test:
// virtual time, the real file system behind a wrapper that can be told to fail, a log that keeps
// its lines, settings in memory, a trash in the test's folder, an instance alone in its session,
// a session guard without logind, a sleep watch the test announces, and, as the devices, a sound
// server with one input and one output, no network, a keyring in memory, recordings read by
// FFmpeg (from the plain file system, so the wrapper's faults never reach them), a recognizer
// that hears nothing, neural speech models that hear what the test says, the voice clustering
// engine, a player of saved recordings that hears each passage through at once and players for
// the audio check that only note what they are asked, a desktop that keeps what it was handed
// and no file chooser of the desktop's own; and, for the shell, a tray that a desktop hosts at
// once and a desktop search that keeps what it is offered. The end of the quit path is only
// counted.
//
// Header-only; the test's main thread. It must outlive the composition built over it.
#pragma once

#include <filesystem>
#include <memory>

#include "app/capture/FakeAudioSystem.h"
#include "app/capture/MemoryDefaults.h"
#include "app/pipeline/FakeAudioPlayer.h"
#include "app/shell/qt/AppComposition.h"
#include "core/async/ManualLoop.h"
#include "core/files/FaultInjectingFileSystem.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "segments/FFmpegAudioFileOpener.h"
#include "support/ManualSleepWatch.h"
#include "support/app/StoreServices.h"
#include "support/platform/FakeAppInstance.h"
#include "support/platform/FakeDesktop.h"
#include "support/platform/FakeDesktopSearch.h"
#include "support/platform/FakeSessionGuard.h"
#include "support/platform/FakeTray.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/platform/HearingNeuralModels.h"
#include "support/platform/NoFileChooser.h"
#include "support/platform/OfflineHTTPTransport.h"
#include "platform/photos/qt/QtPhotoCheck.h"
#include "support/platform/PlaysThroughPlayer.h"
#include "support/platform/SilentRecognizer.h"

namespace nolt::test {

class FakePlatform final : public AppComposition::Host {
public:
    explicit FakePlatform(const std::filesystem::path& folder) : trash(files, folder / "Trash", ::getuid()) {}
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    AppComposition::Platform platform() {
        return {.loop = loop,
                .files = files,
                .log = log,
                .defaults = defaults,
                .trash = trash,
                .instance = instance,
                .session = session,
                .sleep = sleep,
                .host = *this};
    }

    ManualLoop loop;
    PosixFileSystem posix;
    FaultInjectingFileSystem files{posix};
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    MemoryDefaults defaults;
    FreedesktopTrash trash;
    FakeAppInstance instance;
    FakeSessionGuard session;
    ManualSleepWatch sleep;
    // How often the quit path ended the app.
    int terminations = 0;
    // How often the devices (the shell's too) were made, and the ones made last (null before),
    // owned by the composition.
    int connections = 0;
    FakeAudioSystem* sound = nullptr;
    OfflineHTTPTransport* http = nullptr;
    MemoryKeyStore* keychain = nullptr;
    FakeDesktop* desktop = nullptr;
    FakeTray* tray = nullptr;
    // What the desktop's search was offered.
    DesktopSearchLog search;
    // What the neural speech models hear in every recording; set before the devices are made.
    std::string heardSpeech;
    // What the players were asked; files as long as the demo's, so its passages load.
    PlayerLog players{.length = 600};

private:
    void terminate() override { ++terminations; }

    AppComposition::ShellDevices connectShell() override {
        ++connections;
        auto madeTray = std::make_unique<FakeTray>();
        tray = madeTray.get();
        return {.tray = std::move(madeTray), .search = std::make_unique<FakeDesktopSearch>(search)};
    }

    AppDevices connect() override {
        ++connections;
        auto madeSound = std::make_unique<FakeAudioSystem>(loop.clock());
        auto madeHTTP = std::make_unique<OfflineHTTPTransport>();
        auto madeKeychain = std::make_unique<MemoryKeyStore>();
        auto madeDesktop = std::make_unique<FakeDesktop>(trash);
        auto madeSpeech = std::make_unique<HearingNeuralModels>();
        madeSpeech->heard = heardSpeech;
        sound = madeSound.get();
        http = madeHTTP.get();
        keychain = madeKeychain.get();
        desktop = madeDesktop.get();
        return {.audio = std::make_unique<FFmpegAudioFileOpener>(posix),
                .sound = std::move(madeSound),
                .http = std::move(madeHTTP),
                .keychain = std::move(madeKeychain),
                .recognizer = std::make_unique<SilentRecognizer>(),
                .neuralSpeech = std::move(madeSpeech),
                .player = std::make_unique<PlaysThroughPlayer>(loop, players),
                .players = std::make_unique<FakeAudioPlayerMaker>(players),
                .desktop = std::move(madeDesktop),
                .chooser = std::make_unique<NoFileChooser>(),
                .notifier = nullptr,
                .photos = std::make_unique<QtPhotoCheck>()};
    }
};

}  // namespace nolt::test
