// Whether work runs that a quit or an update must not cut off, and the model's part of a quit.
#include "app/pipeline/AppModel.h"
#include "app/writers/CaptureActivity.h"
#include "app/writers/WriterActivity.h"
#include "core/async/Awaitables.h"

namespace nolt {

UpdateActivity AppModel::updateActivity() const {
    UpdateActivity activity;
    const AppActivity flags = this->activity();
    activity.recording = flags.busyForNewRecording() || CaptureActivity::state();
    // Services not made yet are asked nothing: one that does not exist is not busy, and asking
    // must never make one.
    const BackgroundWork* ask = libraryAsk.existing();
    activity.processing = flags.meetingAIWorkRuns() || !indexingAttachmentIDs.get().empty() ||
                          (ask && ask->working()) || imports.isBusy();
    activity.writerRunning = WriterActivity::running() > 0;
    return activity;
}

void AppModel::flushPendingSaves() { services_.store.flushPendingSaves(); }

Task<void> AppModel::stopForQuit() {
    if (diagnosticRunning.get()) stopCaptureDiagnostic();
    while (startingID.get() || savingStoppedRecording_ || diagnosticRunning.get()) {
        co_await sleepFor(quitPollInterval, MainLoop::Precision::precise);
        const bool stopped = co_await cancelled();
        if (stopped) co_return;
    }
    if (activeID.get()) {
        co_await stop(RecordingStopIntent::keep, false);
    }
    services_.store.flushPendingSaves();
}

}  // namespace nolt
