// The Settings window's section of live speaker guesses in the running app (the Recording tab),
// over the live speaker controller; the guesses are offered only where this computer's live
// transcript engine runs.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class LiveSpeakerController;
class LiveSpeakerControlsFacade;
class LiveTranscription;

class LiveSpeakerParts {
public:
    struct Needs {
        LiveSpeakerController& speakers;
        LiveTranscription& transcript;
    };

    explicit LiveSpeakerParts(Needs needs);
    ~LiveSpeakerParts();
    LiveSpeakerParts(const LiveSpeakerParts&) = delete;
    LiveSpeakerParts& operator=(const LiveSpeakerParts&) = delete;

    LiveSpeakerControlsFacade& facade() { return *facade_; }

private:
    std::unique_ptr<LiveSpeakerControlsFacade> facade_;
};

}  // namespace nolt
