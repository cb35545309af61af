// The speakers' faces in the running app, made with the library window: the transcript's
// speakers section (App.speakers) over the roster's actions and Find speakers, asking the
// window's gate of meeting actions, and the speaker review windows (App.speakerReviews) over
// their editing, playing passages through the window's player; the panel takes its roster from
// the window's render cache, which the transcript beside it reads too.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class AppModel;
class Clock;
class FileSystem;
class MeetingActionGate;
class MeetingRenderCache;
class MeetingStore;
class PassagePlayer;
class SpeakerFinder;
class SpeakerReviewEditing;
class SpeakerReviewWindowsFacade;
class SpeakerRosterActions;
class SpeakersPanelFacade;

class SpeakersParts {
public:
    struct Needs {
        const Clock& clock;
        FileSystem& files;
        MeetingStore& store;
        AppModel& model;
        SpeakerFinder& finder;
        const MeetingActionGate& gate;
        PassagePlayer& passages;
        MeetingRenderCache& renderCache;
    };

    explicit SpeakersParts(Needs needs);
    ~SpeakersParts();
    SpeakersParts(const SpeakersParts&) = delete;
    SpeakersParts& operator=(const SpeakersParts&) = delete;

    SpeakersPanelFacade& panel() { return *panel_; }
    SpeakerReviewWindowsFacade& reviews() { return *reviews_; }

private:
    std::unique_ptr<SpeakerRosterActions> actions_;
    std::unique_ptr<SpeakersPanelFacade> panel_;
    std::unique_ptr<SpeakerReviewEditing> editing_;
    std::unique_ptr<SpeakerReviewWindowsFacade> reviews_;
};

}  // namespace nolt
