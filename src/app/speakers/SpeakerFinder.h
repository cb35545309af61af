// Find speakers and the speaker models it needs: which recordings of a meeting are analysed,
// with which engine, and the run that separates the voices of each on this computer and stores
// one speaker analysis per recording as it finishes; the preparation of an engine's model ahead
// of a run (speakerModels). One run at a time, and none while the app model records or
// processes: a run takes the app model's speakerAnalysisID for its meeting. Its progress and
// its failure, for the meeting it belongs to, are published here. Whether a recording's file is
// there is the app's MeetingFileWatch's, looked at on the workers, so that views asking for the
// candidates never wait on the disk.
//
// Threads: the main loop's thread only; the diarization itself runs on the diarizer's worker.
// Everything in Services must outlive the finder; destroying it destroys its run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/pipeline/AppModel.h"
#include "app/speakers/SpeakerAnalysisProgress.h"
#include "app/speakers/SpeakerModelDownloads.h"
#include "app/speech/LocalSpeakerDiarizer.h"
#include "app/store/MeetingFileWatch.h"

namespace nolt {

class SpeakerFinder {
public:
    struct Services {
        MainLoop& loop;
        MeetingStore& store;
        // Which recordings have their files.
        MeetingFileWatch& recordingFiles;
        AudioFileOpener& audio;
        AppModel& model;
        // Makes the diarization engines; this platform's when empty.
        LocalSpeakerDiarizer::EngineMaker engines;
    };

    explicit SpeakerFinder(Services services);
    ~SpeakerFinder();
    SpeakerFinder(const SpeakerFinder&) = delete;
    SpeakerFinder& operator=(const SpeakerFinder&) = delete;

    Published<std::optional<SpeakerAnalysisProgress>> speakerAnalysisProgress;
    Published<std::optional<std::string>> speakerAnalysisError;
    Published<std::optional<UUID>> speakerAnalysisErrorID;

    SpeakerModelDownloads& speakerModels() { return speakerModels_; }
    // The recordings of the store's `meeting` that Find speakers would analyse, in stored order,
    // as their files were last seen; a change of them is told by speakerCandidateChanges().
    std::vector<AudioArtifact> speakerAnalysisCandidates(const Meeting& meeting);
    const Published<std::uint64_t>& speakerCandidateChanges() const { return services_.recordingFiles.changes(); }
    SpeakerEngine speakerEngineForFindSpeakers() const;
    // Starts a run unless one runs; returns at once.
    void startSpeakerAnalysis(const UUID& meetingID);
    void cancelSpeakerAnalysis() { tasks_.stopAll(); }
    // Cancels the run and says it stops: it ends at its next step and clears its own state.
    void stopSpeakerAnalysis();
    Task<void> analyzeSpeakers(UUID meetingID);

    static constexpr std::string_view microphoneOnlySaved =
        "Only your microphone is saved, and its passages are already yours. Find speakers separates call audio and "
        "imported recordings.";
    static constexpr std::string_view noRecordingToAnalyze =
        "No saved recording is available. Retain or import audio to find speakers.";
    static constexpr std::string_view speakerAnalysisStopped =
        "Stopped. Recordings finished before you stopped keep their speakers.";

private:
    void finishSpeakerAnalysis(SpeakerEngine engine, bool modelWasOnDisk);

    Services services_;
    LocalSpeakerDiarizer speakerDiarizer_;
    SpeakerModelDownloads speakerModels_;
    // Weakly held by the release posted after a run of the large engine.
    std::shared_ptr<SpeakerFinder*> alive_;
    // Last: destroyed first, so that no run outlives what it uses.
    TaskScope tasks_;
};

}  // namespace nolt
