// The actions Nolt offers the desktop's automation (its D-Bus interface and the `nolt` verbs):
// start taking notes, stop them and list the recent meetings, each answered with the meetings it
// concerns and one sentence for the person, or refused with one. Start Notes asks the app model to
// start, which may open the recording setup instead; Stop Notes stops the recording and has its
// notes written (both go on after the answer); a meeting's notes are read from its saved file;
// Open Meeting shows it in the window. Demo meetings are never listed, read or opened.
//
// Threads: the main loop's; the model and store must outlive the service.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/pipeline/AppModel.h"
#include "app/store/MeetingStore.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/files/FileSystem.h"

namespace nolt {

class MeetingIntentService {
public:
    // A meeting as the automation receives it.
    struct Entity {
        std::string id;  // the canonical upper-case UUID
        std::string title;
        std::string date;  // ISO 8601 in UTC: its start, else its creation
        std::string link;  // "nolt://meeting/<ID>"
        bool operator==(const Entity&) const = default;
    };

    struct Answer {
        std::vector<Entity> meetings;
        std::string dialog;
        // The refusal's sentence; the dialog is empty then.
        std::optional<std::string> refusal;
        bool operator==(const Answer&) const = default;
    };

    static constexpr std::string_view notReady = "Nolt isn't ready yet. Open Nolt, then run this action again.";

    struct Services {
        AppModel& model;
        MeetingStore& store;
        // The library's demo meetings.
        std::function<std::set<UUID>()> demoMeetingIDs;
        // Creates a draft meeting with the remembered capture mode, selected; none while the
        // library is busy.
        std::function<std::optional<UUID>()> createMeeting;
        // Reads the library's files for a meeting's notes.
        FileSystem& files;
        // Brings the main window to the front.
        std::function<void()> bringToFront;
    };

    MeetingIntentService(MainLoop& loop, Services services);

    Answer startNotes(const std::optional<std::string>& title);
    // Starts the stop and answers at once.
    Answer stopNotes();
    Answer recentMeetings(int limit) const;
    // The meeting's notes as Markdown, in the dialog.
    Answer notes(const std::string& meetingID);
    // Selects the meeting in the window and brings it to the front.
    Answer openMeeting(const std::string& meetingID);

    static Entity entity(const Meeting& meeting);

private:
    Services services_;
    // The stops it started, which go on after their answer to write the notes.
    TaskScope tasks_;
};

}  // namespace nolt
