// The operations the meeting detail pane and the library window's notes work through, made
// once over the app model, its store and the app's one saved-audio player: playing saved
// passages and recordings, confirming statements with played passages and exporting clips,
// the meeting's files (bundles, attachments and their text), the player of linked material
// moments, the meeting's consent actions, the deletion of its audio, the passage repair sheet
// (its clips cut into the system's temporary folder), the term note sheet, the statement
// review sheet (and the confirmed recap it copies), the model comparison and its sheet,
// questions about the meeting and their sheet, the note rewrite sheet, and the watch of the
// recording's disk space. services() hands
// them to the pane, windowNotes to the library window. The running app gives the desktop's
// panels, file opener and clipboard; the tests give fakes that record what they were asked.
//
// Threads: the main thread. Everything in Services must outlive the parts.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/base/AlertSink.h"
#include "app/base/FileQuestions.h"
#include "app/base/PromptCenter.h"
#include "app/cost/AudioRetention.h"
#include "app/detail/AttachmentMomentPlayback.h"
#include "app/detail/LibraryNoteActions.h"
#include "app/detail/MeetingExports.h"
#include "app/detail/MeetingDetailServices.h"
#include "app/detail/PassageRepairSheet.h"
#include "app/detail/RecordingSpaceWatch.h"
#include "app/guards/ConsentActions.h"
#include "app/guards/ConsentPreferencesStore.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/library/FeedbackOpener.h"
#include "app/pipeline/ClipExporter.h"
#include "app/review/ClaimReviewSheet.h"
#include "app/review/ComparisonSheet.h"
#include "app/review/MeetingQuestionsSheet.h"
#include "app/review/EvidenceActions.h"
#include "app/review/MeetingTermNoteSheet.h"
#include "app/review/NoteRewriteSheet.h"
#include "app/pipeline/MeetingFiles.h"
#include "app/playback/SavedAudioActions.h"
#include "app/speech/SystemSpeechLanguages.h"
#include "core/async/ThreadPool.h"

namespace nolt {

class MeetingDetailParts {
public:
    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        MeetingStore& store;
        AppModel& model;
        MainWindowState& window;
        // Also used on the workers: must be safe to use from any thread.
        FileSystem& files;
        SavedAudioPlayback& playback;
        ClipExporter& clips;
        MeetingBriefActions& briefs;
        // The app's audio retention, behind the audio menu's pin and "Delete audio now…".
        AudioRetention& retention;
        // Which of a meeting's recordings and materials have their files; the app's one, which
        // Find speakers asks too.
        MeetingFileWatch& fileWatch;
        // The disclosure message that "Copy disclosure" renders.
        const ConsentPreferencesStore& consentPreferences;
        // This device's remembered choices: the statement review's "Auto-play".
        Defaults& deviceDefaults;
        // Asks for one file to save, one folder or the files to attach; none when cancelled.
        FileQuestions& panels;
        // A material's text, through the app's one material indexer; an attachment opened in
        // the desktop's app for it; the clipboard.
        MaterialReader& reader;
        FileOpener& opener;
        Clipboard& clipboard;
        // The "Send Feedback" window, which takes the passage marked last as its preset.
        FeedbackOpener& feedback;
        // Shows a failure's sentence; none: the app model's one alert.
        AlertSink* alert = nullptr;
        // The exports of the meeting's menu; none: left to the composition's not-built list.
        MeetingExports* exports = nullptr;
        // Asks before audio is deleted; none: every such question is cancelled.
        PromptCenter* prompts = nullptr;
        // What the system's speech recognizer transcribes: PocketSphinx with its US English model.
        std::vector<std::string> recognizerLocales{"en_US"};
    };

    explicit MeetingDetailParts(Services services);
    MeetingDetailParts(const MeetingDetailParts&) = delete;
    MeetingDetailParts& operator=(const MeetingDetailParts&) = delete;
    ~MeetingDetailParts();

    // What the pane works through.
    MeetingDetailServices services();

private:
    Services services_;
    AlertSink& alert_;
    // Deletes on the meeting's files; made before `consent`.
    ConsentActions removal_;

public:
    // After what they use.
    SavedAudioActions savedAudio;
    EvidenceActions evidence;
    // Saved audio and evidence for the library window's notes.
    LibraryNoteActions windowNotes{savedAudio, evidence, services_.playback};
    MeetingFiles meetingFiles;
    AttachmentMomentPlayback moments;
    MeetingConsentActions consent;
    SystemSpeechLanguages languages;
    PassageRepairSheet repair;
    MeetingTermNoteSheet termNote;
    ClaimReviewSheet claimReview;
    ModelComparison comparisons;
    ComparisonSheet comparison;
    MeetingQuestions answers;
    MeetingQuestionsSheet questions;
    NoteRewriteSheet noteRewrite;
    RecordingSpaceWatch recordingSpace{services_.loop, services_.workers, services_.files};
};

}  // namespace nolt
