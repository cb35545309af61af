// The platform layers of the desktop app as fakes, for building its real composition in a test:
// virtual time, the real file system, a log that keeps its lines, settings in memory, a trash in
// the test's folder, an instance alone in its session, a session guard without logind, a sleep
// watch the test announces, and, as the devices, a sound server with one input and one output,
// no network, a keyring in memory, recordings in memory, speech engines that hear nothing, the
// voice clustering engine, players that only note what they are asked, a desktop that keeps
// what it was handed and no file chooser of the desktop's own.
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
#include "core/capture/SampleAudioFiles.h"
#include "core/files/FreedesktopTrash.h"
#include "core/files/PosixFileSystem.h"
#include "support/ManualSleepWatch.h"
#include "support/app/StoreServices.h"
#include "support/platform/FakeAppInstance.h"
#include "support/platform/FakeDesktop.h"
#include "support/platform/FakeSessionGuard.h"
#include "support/platform/MemoryKeyStore.h"
#include "support/platform/MissingNeuralModels.h"
#include "support/platform/NoFileChooser.h"
#include "support/platform/OfflineHTTPTransport.h"
#include "support/platform/SilentRecognizer.h"
#include "support/platform/VoiceClusteringEngines.h"

namespace nolt::test {

class FakePlatform {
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
                .connect = [this] { return connect(); }};
    }

    ManualLoop loop;
    PosixFileSystem files;
    LineMirror mirror;
    DiagnosticLog log{DiagnosticLog::Settings{}, files, loop.clock(), mirror};
    MemoryDefaults defaults;
    FreedesktopTrash trash;
    FakeAppInstance instance;
    FakeSessionGuard session;
    ManualSleepWatch sleep;
    // How often the devices were made, and the ones made last (null before), owned by the
    // composition.
    int connections = 0;
    FakeAudioSystem* sound = nullptr;
    OfflineHTTPTransport* http = nullptr;
    MemoryKeyStore* keychain = nullptr;
    FakeDesktop* desktop = nullptr;
    // What the players were asked.
    PlayerLog players;

private:
    AppDevices connect() {
        ++connections;
        auto madeSound = std::make_unique<FakeAudioSystem>(loop.clock());
        auto madeHTTP = std::make_unique<OfflineHTTPTransport>();
        auto madeKeychain = std::make_unique<MemoryKeyStore>();
        auto madeDesktop = std::make_unique<FakeDesktop>(trash);
        sound = madeSound.get();
        http = madeHTTP.get();
        keychain = madeKeychain.get();
        desktop = madeDesktop.get();
        return {.audio = std::make_unique<SampleAudioFiles>(),
                .sound = std::move(madeSound),
                .http = std::move(madeHTTP),
                .keychain = std::move(madeKeychain),
                .recognizer = std::make_unique<SilentRecognizer>(),
                .neuralSpeech = std::make_unique<MissingNeuralModels>(),
                .speakerEngines = voiceClusteringEngines(),
                .player = std::make_unique<FakeAudioPlayer>(players),
                .makePlayer = [this] { return std::make_unique<FakeAudioPlayer>(players); },
                .desktop = std::move(madeDesktop),
                .chooser = std::make_unique<NoFileChooser>()};
    }
};

}  // namespace nolt::test
