// The calendar's actions over the app model, made together because each reaches the other: the
// brief and link actions (a nudged event is asked in the calendar's current form once the
// nudges' calendar is made) and the meeting nudges, whose "See brief" opens a brief. Made by the
// app's services and by the tests over their fakes.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include "app/calendar/MeetingBriefActions.h"
#include "app/calendar/MeetingNudges.h"

namespace nolt {

class MeetingNudgeParts {
public:
    struct Needs {
        MainLoop& loop;
        AppModel& model;
        MeetingStore& store;
        // The recording choice, whose capture mode a nudged meeting starts with.
        Defaults& recordingDefaults;
        DiagnosticLog& log;
        // Raised by a brief's link and as nudged notes start.
        WindowRaiser& window;
        // Whether a passage's saved recording is still available in the meeting.
        const SavedPassageAudio& savedAudio;
        // Writes the briefs' summaries with Ollama or the built-in writer.
        MeetingAIService& ai;
    };

    explicit MeetingNudgeParts(Needs needs);
    MeetingNudgeParts(const MeetingNudgeParts&) = delete;
    MeetingNudgeParts& operator=(const MeetingNudgeParts&) = delete;

    MeetingBriefActions briefs;
    MeetingNudges nudges;
};

}  // namespace nolt
