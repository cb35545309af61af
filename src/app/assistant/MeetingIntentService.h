// The actions Nolt offers the desktop's automation (its D-Bus interface and the `nolt` verbs):
// start taking notes, stop them, search the meetings, list the recent ones, find decisions and
// action items, read a meeting's notes or transcript and open it, each answered with the meetings
// or statements it concerns and one sentence for the person, or refused with one. Start Notes asks the app model to
// start, which may open the recording setup instead; Stop Notes stops the recording and has its
// notes written (both go on after the answer); a meeting's notes are read from its saved file;
// Open Meeting shows it in the window. Demo meetings are never listed, read or opened. Every
// operation but starting and stopping reads the library's files (the demo meetings among them)
// and its search index on a worker, so the window never waits for them; notes, searches,
// statements and transcripts write the store's pending saves first, so they see the latest edits.
//
// Threads: the main loop's (the tasks resume on it); everything in Services must outlive the
// service.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/assistant/DraftMeetings.h"
#include "app/assistant/MeetingGists.h"
#include "app/base/WindowRaiser.h"
#include "app/pipeline/AppModel.h"
#include "app/store/MeetingStore.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/async/ThreadPool.h"
#include "core/base/Timestamp.h"
#include "core/files/FileSystem.h"
#include "core/index/LibraryIndexHandle.h"

namespace nolt {

class MeetingIntentService {
public:
    // A meeting as the automation receives it.
    struct Entity {
        std::string id;  // the canonical upper-case UUID
        std::string title;
        std::string date;  // ISO 8601 in UTC: its start, else its creation
        std::string link;  // "nolt://meeting/<ID>"
        std::string summary;
        std::vector<std::string> attendees;  // attendees, then named speakers
        bool operator==(const Entity&) const = default;
    };

    // A decision or action item of a meeting's notes.
    struct Statement {
        std::string id;  // "<meeting ID>#<statement key>"
        std::string text;
        std::string kind;          // "decision" or "actionItem"
        std::string verification;  // "confirmed", "unverified" or "flagged_not_supported"
        bool isConfirmed = false;
        Entity meeting;
        // Of a confirmed statement only: where the recording confirms it.
        std::optional<std::string> sourceTime;
        std::optional<std::string> sourcePassage;
        bool operator==(const Statement&) const = default;
    };

    enum class StatementKind { decision, actionItem };

    struct Answer {
        std::vector<Entity> meetings;
        std::vector<Statement> statements;
        std::string dialog;
        // The refusal's sentence; the dialog is empty then.
        std::optional<std::string> refusal;
        bool operator==(const Answer&) const = default;
    };

    static constexpr std::string_view notReady = "Nolt isn't ready yet. Open Nolt, then run this action again.";

    struct Services {
        AppModel& model;
        MeetingStore& store;
        // Where Start Notes creates its meeting.
        DraftMeetings& drafts;
        // Reads the library's files for a meeting's notes and the first run's demo meetings.
        FileSystem& files;
        // Brings the main window to the front.
        WindowRaiser& window;
        // The summary and attendees beside each meeting of an answer.
        const MeetingGists& gists;
        // Reads the library's files and search index.
        ThreadPool& workers;
    };

    MeetingIntentService(MainLoop& loop, Services services);

    Answer startNotes(const std::optional<std::string>& title);
    // Starts the stop and answers at once.
    Answer stopNotes();
    Task<Answer> recentMeetings(int limit);
    // The meeting's notes as Markdown, in the dialog.
    Task<Answer> notes(std::string meetingID);
    // Selects the meeting in the window and brings it to the front.
    Task<Answer> openMeeting(std::string meetingID);
    // The best matching meetings (1 to 50); the query as entered goes into the dialog.
    Task<Answer> searchMeetings(std::string query, int limit);
    // Decisions or action items (1 to 200), matching the words when given, best match first,
    // else newest meeting first.
    Task<Answer> statements(StatementKind kind, std::optional<std::string> query, std::optional<Timestamp> since,
                            bool confirmedOnly, int limit);
    // The meeting's transcript as plain text, in the dialog.
    Task<Answer> transcript(std::string meetingID);

    Entity entity(const Meeting& meeting) const;

private:
    // The index over the store's library folder now, made again when the library moved.
    std::shared_ptr<LibraryIndexHandle> index();
    // The library's demo meetings, read on a worker.
    Task<std::set<UUID>> demoIDs();
    // The store's meeting unless it is missing or a demo meeting.
    const Meeting* listed(const UUID& id, const std::set<UUID>& demos) const;

    Services services_;
    std::shared_ptr<LibraryIndexHandle> index_;
    std::filesystem::path indexRoot_;
    // The stops it started, which go on after their answer to write the notes.
    TaskScope tasks_;
};

}  // namespace nolt
