// The page of one person in the people browser: the header, the person's notes, a preparation
// panel of the reviewed decisions, pending work and questions of the linked conversations, the
// conversations themselves and the recent passages of the speakers chosen for the person. The
// reviewed items and passages are computed on the worker pool from a request holding every
// input they read (the profile, the linked meetings as whole records, the person's own name, a
// refresh count), applied only while that request is still current, and every action on them
// checks the live library again before it acts, answering one sentence when the source moved.
//
// Threads: the main thread; build() runs on any thread over copies. Everything in Services
// must outlive the page.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"
#include "app/base/Subscriptions.h"
#include "app/people/DemoMeetings.h"
#include "app/people/MeetingOpener.h"
#include "app/people/PassagePlayer.h"
#include "app/people/ProjectHistoryWindow.h"
#include "core/async/Task.h"
#include "core/async/TaskScope.h"
#include "core/notes/ProjectHistory.h"
#include "core/speakers/ContinuityPerson.h"
#include "core/speakers/PeopleContinuity.h"
#include "core/storage/MeetingRepository.h"

namespace nolt {

class FileSystem;
class MainLoop;
class MeetingStore;
class PeopleStore;
class ThreadPool;

class PersonPage {
public:
    static constexpr std::string_view copyRefused = "Context changed. Refresh before copying.";
    static constexpr std::string_view openRefused = "This reviewed source changed. Refresh before using it.";
    static constexpr std::string_view playRefused = "This speaker or passage changed. Refresh before playing.";
    static constexpr std::string_view loadingText = "Loading conversation history…";
    static constexpr std::string_view preparationNoteStart =
        "Items you checked against recordings from these conversations. They are not all assigned to ";
    static constexpr std::string_view preparationNoteEnd = ". Questions remain noted until you resolve them.";
    static constexpr std::string_view earlierItemsNote =
        "Showing the newest 200 reviewed items. Open all reviewed history for more.";
    static constexpr std::string_view manyConversationsNote =
        "Showing the 100 newest conversations. Use Link conversations to inspect all linked items.";
    static constexpr std::string_view wordsNote =
        "Passages from the named speakers you selected. Uncertain assignments and unavailable recordings are omitted. "
        "Correct speaker names in the source conversation.";
    static constexpr std::string_view wordsFootnote =
        "Up to 20 recent passages shown. Open a conversation for its full transcript.";
    static constexpr std::string_view emptyTitle = "Link a conversation to get started";
    static constexpr std::string_view emptyDescription =
        "Choose past conversations to bring their notes and follow-ups together. Review name matches before linking.";
    static constexpr std::string_view checking = "Checking sources…";
    static constexpr std::string_view noItems = "No items checked against saved audio yet.";

    struct Request {
        ContinuityPerson person;
        // The linked meetings, newest first.
        std::vector<Meeting> meetings;
        std::optional<std::string> yourName;
        int refresh = 0;
        bool operator==(const Request&) const = default;
    };
    struct Built {
        ProjectHistory::Result history;
        // Only those whose recording is on disk.
        std::vector<PeopleContinuity::Passage> passages;
    };

    struct Services {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        PeopleStore& people;
        // Left out of the linked conversations.
        const DemoMeetings& demos;
        // Opens an entry's meeting with its notes beside the confirming passage.
        MeetingOpener& opener;
        PassagePlayer& audio;
        Clipboard& clipboard;
        // Where "See all history" shows the project history.
        ProjectHistoryWindow& history;
    };

    explicit PersonPage(Services services);

    // The person shown; none shows nothing. A new person starts the page afresh.
    void show(std::optional<UUID> personID);
    const std::optional<UUID>& personID() const { return personID_; }

    // Bumped whenever anything the page shows may have changed.
    Published<std::uint64_t> revision{0};

    // --- What the page shows, for the current inputs --------------------------------------
    // The stored profile, none when it is gone.
    std::optional<ContinuityPerson> person() const;
    const Request& current() const { return current_; }
    bool loading() const { return loading_; }
    // The shown results belong to the current request.
    bool ready() const { return !loading_ && loaded_ && *loaded_ == current_; }
    const std::optional<std::string>& error() const { return error_; }
    bool copied() const { return copied_; }
    const std::optional<ProjectHistory::Result>& history() const { return history_; }
    const std::vector<PeopleContinuity::Passage>& passages() const { return passages_; }
    // The entries of one kind in history order (actions only while not done), at most `maximum`.
    std::vector<ProjectHistory::Entry> section(ProjectHistory::Kind kind, std::size_t maximum) const;
    // The header's count line; dates by `formatDate`.
    std::string countLine(const std::function<std::string(Timestamp)>& formatDate) const;

    // --- Actions ------------------------------------------------------------------------
    void refreshSources();
    void copyPreparation();
    void openEntry(const ProjectHistory::Entry& entry);
    void play(const PeopleContinuity::Passage& passage);
    void showAllHistory();
    void openConversation(const UUID& meetingID) { services_.opener.openMeeting(meetingID); }

    // The reviewed history and audible passages of one request. Pure but for reading which
    // recording files exist; stops at the next meeting when `stop` is requested.
    static Built build(const Request& request, const MeetingRepository& repository, FileSystem& files,
                       std::stop_token stop = {});
    // The Markdown put on the clipboard by "Copy preparation".
    static std::string preparation(const ContinuityPerson& person, const std::vector<ProjectHistory::Entry>& items);

private:
    Request requestNow() const;
    void inputsChanged();
    Task<void> load(Request request);
    Task<void> copy(Request request);
    void changed() { revision.set(revision.get() + 1); }

    Services services_;
    std::optional<UUID> personID_;
    Request current_;
    std::optional<Request> loaded_;
    std::optional<Request> loadingFor_;
    std::optional<ProjectHistory::Result> history_;
    std::vector<PeopleContinuity::Passage> passages_;
    bool loading_ = false;
    int refresh_ = 0;
    std::optional<std::string> error_;
    bool copied_ = false;
    Subscriptions subscriptions_;
    TaskScope loads_;
    TaskScope copies_;
};

}  // namespace nolt
