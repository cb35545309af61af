// Preparing the on-device speech models ahead of use: a model version ("v2" or "v3") of the
// on-device transcriber, or its vocabulary spelling helper, with the progress the recording
// setup page and the settings row show. A version is not prepared while a recording runs or a
// meeting is processed, nor while another version is prepared; progress never falls back when
// reports arrive out of order, and a report after the end changes nothing.
//
// Threads: the main loop's; the caller runs the preparations and the service outlives them.
// Progress may be reported from any thread: each report is posted to the loop, and one that
// arrives after the service is gone is dropped.
#pragma once

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/ai/AIError.h"
#include "app/base/Published.h"
#include "app/speech/MeetingWork.h"
#include "app/speech/SpeechModelLoader.h"
#include "app/speech/WhisperPreparationState.h"
#include "app/speech/WhisperPreparationStep.h"
#include "app/speech/SpellingHelperPreparationState.h"
#include "core/async/MainLoop.h"
#include "core/async/Task.h"

namespace nolt {

class SpeechModelPreparation {
public:
    struct Services {
        MainLoop& loop;
        // The transcriber, which prepares a model version and the spelling helper.
        SpeechModelLoader& transcriber;
        // While a recording runs or a meeting is processed no model version is prepared.
        const MeetingWork& meetingWork;
    };

    explicit SpeechModelPreparation(Services services);
    ~SpeechModelPreparation();
    SpeechModelPreparation(const SpeechModelPreparation&) = delete;
    SpeechModelPreparation& operator=(const SpeechModelPreparation&) = delete;

    Published<WhisperPreparationState> whisperPreparation;
    Published<std::optional<WhisperPreparationStep>> whisperPreparationStep;
    Published<SpellingHelperPreparationState> spellingHelperPreparation;

    Task<void> prepareWhisper(std::string model);
    Task<void> prepareSpellingHelper(std::string model);

private:
    WhisperPreparationProgress mainThreadProgress(
        std::function<void(SpeechModelPreparation&, WhisperPreparationStep)> apply);
    void showWhisperStep(const std::string& model, const WhisperPreparationStep& step);
    void showSpellingHelperStep(const WhisperPreparationStep& step);

    Services services_;
    // Weakly held by the progress reports the transcriber keeps.
    std::shared_ptr<SpeechModelPreparation*> alive_;
};

}  // namespace nolt
