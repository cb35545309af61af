// The app model with what is made right beside it, in the one order that the running app's
// services and the tests' app model both use: the marks on transcript passages, the live side
// of recordings over the live transcript and speaker guesses, the model over them, and the
// calendar's brief actions and nudges over the model. What differs between the two is only
// what Needs gives: the capture, the machine's facts, the engines' facts and the check's
// folder and players.
//
// Threads: the main thread. Everything in Needs must outlive the core; its members go in
// reverse, the nudges before the model they ask.
#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>

#include "app/calendar/MeetingNudgeParts.h"
#include "app/live/LiveRecording.h"
#include "app/pipeline/AppModel.h"
#include "app/speech/PassageIssues.h"

namespace nolt {

class AppModelCore {
public:
    struct Needs {
        MainLoop& loop;
        MeetingStore& store;
        MeetingAIService& ai;
        ThreadPool& workers;
        FileSystem& files;
        AudioFileOpener& audio;
        AudioSystem& sound;
        // The recording choice and setup flags; the standard defaults.
        Defaults& recordingDefaults;
        Defaults& defaults;
        PromptCenter& prompts;
        DiagnosticLog& log;
        ImportCenter& imports;
        LiveTranscription& transcript;
        LiveSpeakerGuesses& speakers;
        AppModel::CaptureFactory makeCapture;
        // None until the model is given it.
        std::optional<std::string> executableFingerprint;
        MachineFacts& machine;
        LocalWriterFacts& localWriters;
        std::set<std::string> vettedOllamaTags;
        std::filesystem::path checkFolder;
        AudioPlayerMaker& checkPlayers;
        // Raised by the briefs and the nudges; whether a brief's passage can still be played.
        WindowRaiser& window;
        const SavedPassageAudio& savedAudio;
    };

    explicit AppModelCore(Needs needs);
    AppModelCore(const AppModelCore&) = delete;
    AppModelCore& operator=(const AppModelCore&) = delete;

    PassageIssues passageIssues;
    LiveRecording live;
    AppModel model;
    MeetingNudgeParts nudgeParts;
};

}  // namespace nolt
