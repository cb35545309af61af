// The facts of the running app a feedback report carries, read when the "Send Feedback" window is
// shown: this build's version and where it runs from (and other copies found), the locale, the
// chosen transcription and writing providers, the recording route, the update channel and last
// check while updates are on, the meeting count and the home folder.
//
// Threads: main thread. Everything given must outlive it.
#pragma once

#include "app/feedback/FeedbackFacts.h"

namespace nolt {

class AppModel;
class AppUpdater;
class FileSystem;
class MeetingStore;

class RunFeedbackFacts final : public FeedbackFacts {
public:
    RunFeedbackFacts(FileSystem& files, MeetingStore& store, AppModel& model, const AppUpdater& updater)
        : files_(files), store_(store), model_(model), updater_(updater) {}

    FeedbackSnapshot snapshot() const override;

private:
    FileSystem& files_;
    MeetingStore& store_;
    AppModel& model_;
    const AppUpdater& updater_;
};

}  // namespace nolt
