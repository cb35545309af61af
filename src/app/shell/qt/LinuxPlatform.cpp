/*
 * Makes the concrete Linux objects and hands them to the composition in two ways. The long-lived
 * ones are members that platform() passes by reference or pointer, while connect and connectShell
 * make new devices that the caller owns. The composition reaches those calls, and terminate,
 * through the host it is given.
 */
#include "app/shell/qt/LinuxPlatform.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include "app/live/PocketSphinxLiveEngine.h"
#include "core/storage/SystemServices.h"
#include "platform/audio/AbsentAudioSystem.h"
#include "platform/audio/PulseAudioSystem.h"
#include "platform/audio/qt/MediaAudioPlayer.h"
#include "platform/audio/qt/MediaAudioPlayerMaker.h"
#include "platform/photos/qt/QtPhotoCheck.h"
#include "platform/desktop/qt/LinuxDesktop.h"
#include "platform/desktop/qt/PortalFileChooser.h"
#include "platform/http/CurlHTTPTransport.h"
#include "platform/keychain/SecretServiceKeyStore.h"
#include "platform/notify/qt/FreedesktopNotifier.h"
#include "platform/search/qt/DBusSearchProvider.h"
#include "platform/speech/PocketSphinxRecognizer.h"
#include "platform/speech/WhisperSpeechEngine.h"
#include "platform/tray/qt/StatusNotifierTray.h"
#include "segments/FFmpegAudioFileOpener.h"

namespace nolt {

namespace {

// Gives a usable object either way: without a sound server it logs a warning and returns the
// absent system, so callers need no null check. The choice is made once per call.
std::unique_ptr<AudioSystem> connectSound(DiagnosticLog& log) {
    auto connected = PulseAudioSystem::connect();
    if (connected) return std::move(*connected);
    log.log(DiagnosticCategory::capture, "soundServer.unavailable", DiagnosticLevel::warning);
    return std::make_unique<AbsentAudioSystem>();
}

// PocketSphinx's live engine, with Debian's model where it is installed.
class PocketSphinxLiveEngines final : public LiveEngineSource {
public:
    // Asks for the model folder at each call instead of keeping it.
    std::unique_ptr<LiveTranscriptEngine> make(std::string_view locale) override {
        return PocketSphinxLiveEngine::make(std::string(locale), PocketSphinxDecoder::defaultModelFolder());
    }
};

}  // namespace

// The user's id goes to the trash because the freedesktop scheme names the trash folders of other
// volumes by it, as in .Trash-1000.
LinuxPlatform::LinuxPlatform()
    : loop_(SystemServices::clock()),
      trash_(SystemServices::files(), FreedesktopTrash::defaultHomeTrash(), ::getuid()) {}

// session_ fills two roles, the session and the sleep guard. The files and the log are shared
// objects this class does not own; the rest are its members, so the result is valid only while
// this object lives.
AppComposition::Platform LinuxPlatform::platform() {
    return {.loop = loop_,
            .files = SystemServices::files(),
            .log = DiagnosticLog::shared(),
            .defaults = defaults_,
            .trash = trash_,
            .instance = instance_,
            .session = session_,
            .sleep = session_,
            .network = &network_,
            .motion = &motion_,
            .host = *this};
}

AppDevices LinuxPlatform::connect() { return connect(SystemServices::files(), trash_, DiagnosticLog::shared()); }

// Asks the event loop to return with status 0. The process does not end here, so the code after
// the loop still runs.
void LinuxPlatform::terminate() { QCoreApplication::exit(0); }

AppComposition::ShellDevices LinuxPlatform::connectShell() {
    return {.tray = std::make_unique<StatusNotifierTray>(QDBusConnection::sessionBus(), QStringLiteral("app.nolt.Nolt"),
                                                         QStringLiteral("Nolt")),
            .search = std::make_unique<DBusSearchProvider>(QDBusConnection::sessionBus())};
}

// Each call makes a separate set of devices. The file reader and the HTTP transport work over the
// files given, and the desktop over the trash.
AppDevices LinuxPlatform::connect(FileSystem& files, Trash& trash, DiagnosticLog& log) {
    return {.audio = std::make_unique<FFmpegAudioFileOpener>(files),
            .sound = connectSound(log),
            .http = std::make_unique<CurlHTTPTransport>(files),
            .keychain = std::make_unique<SecretServiceKeyStore>(),
            .recognizer = std::make_unique<PocketSphinxRecognizer>(),
            .neuralSpeech = std::make_unique<WhisperSpeechEngine>(),
            .liveEngines = std::make_unique<PocketSphinxLiveEngines>(),
            .player = std::make_unique<MediaAudioPlayer>(),
            .players = std::make_unique<MediaAudioPlayerMaker>(),
            .desktop = std::make_unique<LinuxDesktop>(trash),
            .chooser = std::make_unique<PortalFileChooser>(),
            .notifier = std::make_unique<FreedesktopNotifier>(),
            .photos = std::make_unique<QtPhotoCheck>()};
}

}  // namespace nolt
