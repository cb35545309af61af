// The Settings window's recording setup page in the running app (the setup tab): the page's
// model over the app model and the on-device speech models' preparation, and its face.
//
// Threads: the main thread. Everything in Needs must outlive the parts.
#pragma once

#include <memory>

namespace nolt {

class AppModel;
class Defaults;
class Desktop;
class MainLoop;
class RecordingSetupPageFacade;
class RecordingSetupPageModel;
class SpeechModelPreparation;

class RecordingSetupParts {
public:
    struct Needs {
        MainLoop& loop;
        AppModel& model;
        // Where the recording choices this computer remembers are kept.
        Defaults& recordingDefaults;
        SpeechModelPreparation& speechModels;
        // The audio check's clipboard and sound settings.
        Desktop& desktop;
    };

    explicit RecordingSetupParts(Needs needs);
    ~RecordingSetupParts();
    RecordingSetupParts(const RecordingSetupParts&) = delete;
    RecordingSetupParts& operator=(const RecordingSetupParts&) = delete;

    RecordingSetupPageFacade& facade() { return *facade_; }

private:
    std::unique_ptr<RecordingSetupPageModel> page_;
    std::unique_ptr<RecordingSetupPageFacade> facade_;
};

}  // namespace nolt
