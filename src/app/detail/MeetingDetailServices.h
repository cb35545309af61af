// What the meeting detail pane works through: the app model and its store, the main window's
// state, the watch of which of a meeting's files are there, the app model's saved-audio,
// evidence, file, brief and title operations, the player of linked material moments, the
// desktop's clipboard, and the "Send Feedback" window that a passage's marked problem is offered
// to (the mark itself is kept through the app model). The title a meeting shows and whether it
// is still a recorder's default title come from the recorder's title rules; its saved
// recordings are grouped as the player groups them. The exports of the meeting's menu are the
// exports' own commands. What the composition may leave unset it lists as not built: the
// confirmed recap's copier (without it the recap says it is not available), and the calendar's
// cached events that a recorder's meeting can be linked to (none while unset).
//
// Everything referenced must outlive the pane's objects. Main thread.
#pragma once

#include "app/base/Clipboard.h"
#include "app/calendar/MeetingBriefActions.h"
#include "app/calendar/NudgeCalendar.h"
#include "app/cost/AudioRetentionRunner.h"
#include "app/cost/ManualAudioDeletion.h"
#include "app/detail/AttachmentMomentPlayback.h"
#include "app/detail/MeetingExports.h"
#include "app/detail/PassageRepairSheet.h"
#include "app/detail/RecordingSpaceWatch.h"
#include "app/guards/MeetingConsentActions.h"
#include "app/importcenter/ImportProcessingQueue.h"
#include "app/library/FeedbackOpener.h"
#include "app/library/MainWindowState.h"
#include "app/live/LiveSpeakerController.h"
#include "app/live/LiveTranscriptController.h"
#include "app/pipeline/AppModel.h"
#include "app/review/ClaimReviewSheet.h"
#include "app/review/ComparisonSheet.h"
#include "app/review/MeetingQuestionsSheet.h"
#include "app/review/EvidenceActions.h"
#include "app/pipeline/MeetingFiles.h"
#include "app/review/MeetingTermNoteSheet.h"
#include "app/review/NoteRewriteSheet.h"
#include "app/review/RecapCopier.h"
#include "app/playback/SavedAudioActions.h"
#include "app/speakers/SpeakerFinder.h"
#include "app/speech/SystemSpeechLanguages.h"
#include "app/store/MeetingFileWatch.h"
#include "core/calendar/CalendarEvent.h"
#include "core/files/FileSystem.h"

namespace nolt {

class OnboardingController;

struct MeetingDetailServices {
    MainLoop& loop;
    AppModel& model;
    MeetingStore& store;
    MainWindowState& window;
    FileSystem& files;
    SavedAudioActions& savedAudio;
    SavedAudioPlayback& playback;
    EvidenceActions& evidence;
    MeetingFiles& meetingFiles;
    MeetingBriefActions& briefs;
    AttachmentMomentPlayback& moments;
    MeetingConsentActions& consent;
    AudioRetentionRunner& retention;
    ManualAudioDeletion& audioDeletion;
    // The languages of the system's speech recognizer, for the language menu.
    SystemSpeechLanguages& languages;
    // The passage repair sheet the window opens for repairSegmentID.
    PassageRepairSheet& repair;
    // The term note sheet the window opens for showTermNote.
    MeetingTermNoteSheet& termNote;
    // The statement review the window opens for showingClaimReview.
    ClaimReviewSheet& claimReview;
    // The model comparison the window opens for showComparison.
    ComparisonSheet& comparison;
    // The questions sheet the window opens for showQuestions.
    MeetingQuestionsSheet& questions;
    // The rewrite sheet the window opens for rewriteMeetingID.
    NoteRewriteSheet& noteRewrite;
    // The recording-space notice's measurements, for the meeting being recorded.
    RecordingSpaceWatch& recordingSpace;
    // Which of a meeting's recordings can be listened to and which materials open, as last
    // looked at off this thread; the pane shows again when it changes.
    MeetingFileWatch& fileWatch;
    Clipboard& clipboard;
    // Offered the passage whose problem was marked last.
    FeedbackOpener& feedback;
    // "Copy recap"; none: the recap says it is not available.
    RecapCopier* recap = nullptr;
    // Today's events of the connected calendars, to link a meeting to one and for a recorder
    // meeting's header; none: no events.
    const NudgeCalendar* calendar = nullptr;
    // The exports of the meeting's menu; none: each is listed as not built.
    MeetingExports* exports = nullptr;
    // The first run's record, whose demo meetings show the demo banner and tour; none: no
    // meeting is a demo (the views' tests).
    OnboardingController* onboarding = nullptr;
    // The live transcript of the meeting being recorded; none: the pane never shows it (the
    // views' tests).
    LiveTranscriptController* liveTranscript = nullptr;
    LiveSpeakerController* liveSpeakers = nullptr;
    // The import processing queue, whose place for a handed-off meeting its recorder line shows;
    // none: the line shows no place (the views' tests).
    ImportProcessingQueue* processingQueue = nullptr;
    // The recordings Find speakers would analyse, which show the speakers panel before any
    // passage; none: only passages show it (the views' tests).
    SpeakerFinder* speakers = nullptr;
};

}  // namespace nolt
