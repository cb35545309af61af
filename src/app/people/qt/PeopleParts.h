// The people's faces in the running app, made with the library window: the People page
// (App.people) over a person's page, and the project history sheet (App.projectHistory). Both
// play passages through the window's player, open meetings in the window and leave the first
// run's demos out.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/base/Clipboard.h"
#include "app/base/Published.h"

namespace nolt {

class DemoMeetings;
class FileSystem;
class MainLoop;
class Meeting;
class MeetingOpener;
class MeetingStore;
class PassagePlayer;
class PeopleFacade;
class PeopleStore;
class PersonPage;
class ProjectHistoryFacade;
class ProjectHistorySheet;
class ProjectHistoryWindow;
class ThreadPool;

class PeopleParts {
public:
    struct Needs {
        MainLoop& loop;
        ThreadPool& workers;
        FileSystem& files;
        MeetingStore& store;
        PeopleStore& people;
        const DemoMeetings& demos;
        MeetingOpener& opener;
        PassagePlayer& audio;
        Clipboard& clipboard;
        // Where the project history shows, and whether it does.
        ProjectHistoryWindow& history;
        const Published<bool>& showingHistory;
        std::string locale;
        // A meeting's title as the library shows it.
        std::function<std::string(const Meeting&)> displayTitle;
    };

    explicit PeopleParts(Needs needs);
    ~PeopleParts();
    PeopleParts(const PeopleParts&) = delete;
    PeopleParts& operator=(const PeopleParts&) = delete;

    PeopleFacade& people() { return *people_; }
    ProjectHistoryFacade& projectHistory() { return *projectHistory_; }

private:
    std::unique_ptr<PersonPage> page_;
    std::unique_ptr<PeopleFacade> people_;
    std::unique_ptr<ProjectHistorySheet> historySheet_;
    std::unique_ptr<ProjectHistoryFacade> projectHistory_;
};

}  // namespace nolt
