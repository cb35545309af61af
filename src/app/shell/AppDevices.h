// The platform layers of the app that reach a server or a device: the audio file reader, the
// sound server, the HTTP transport, the keyring, this computer's speech engines, the audio
// players, the desktop (links, the file manager, the clipboard), its file chooser and its notifications. The
// composition fills it with the Linux layers (LinuxPlatform::connect), tests with fakes; it is made only once a launch
// is the running app, since a launch that only forwards its request must connect to nothing. None is null. Main thread;
// the layers keep their own thread contracts.
#pragma once

#include <functional>
#include <memory>

#include "app/live/LiveEngineSource.h"
#include "core/capture/AudioFileOpener.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/audio/AudioPlayerMaker.h"
#include "platform/audio/AudioSystem.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/FileChooser.h"
#include "platform/http/HTTPTransport.h"
#include "platform/keychain/KeyStore.h"
#include "platform/notify/Notifier.h"
#include "platform/photos/PhotoCheck.h"
#include "platform/speech/NeuralSpeechEngine.h"
#include "platform/speech/SpeechRecognizer.h"

namespace nolt {

struct AppDevices {
    // Used on the workers too.
    std::unique_ptr<AudioFileOpener> audio;
    // An absent one when no sound server answers.
    std::unique_ptr<AudioSystem> sound;
    std::unique_ptr<HTTPTransport> http;
    std::unique_ptr<KeyStore> keychain;
    // The system speech recognizer and the neural speech engine.
    std::unique_ptr<SpeechRecognizer> recognizer;
    std::unique_ptr<NeuralSpeechEngine> neuralSpeech;
    // This computer's own live recognizer, asked for the live transcript's engine for a
    // language; it answers none where it has no model. Null where there is none at all.
    std::unique_ptr<LiveEngineSource> liveEngines;
    // The saved-audio player, and a player of its own for each test track the audio check
    // plays back.
    std::unique_ptr<AudioPlayer> player;
    std::unique_ptr<AudioPlayerMaker> players;
    std::unique_ptr<Desktop> desktop;
    std::unique_ptr<FileChooser> chooser;
    // The desktop's notifications, which the meeting nudges post through.
    std::unique_ptr<Notifier> notifier;
    // Checks the photos of recorder captures; used on the workers.
    std::unique_ptr<PhotoCheck> photos;
};

}  // namespace nolt
